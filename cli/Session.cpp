/*
 * Opens the data for one command, settles which store is current and closes the tables again in
 * one of two ways. The constructor builds the data module and lets chooseStore place the firm and
 * sales tables; a command then works on them through data(). At the end finish() writes the
 * changes, while abandon() drops them.
 */
#include "cli/Session.h"

#include "cli/CommandLine.h"
#include "store/Error.h"

Session::Session(const QString& programDir, const QString& storeId)
    : m_data(std::make_unique<TuData>(DataFolders::fromEnvironment(programDir),
                                      ReferenceOpening::AtFirstUse)) {
    try {
        chooseStore(storeId);
    } catch (...) {
        // No caller ever gets a Session whose constructor threw, so nobody else could call
        // abandon().
        abandon();
        throw;
    }
}

namespace {

RefusedInput noStoreNamed(const QString& storeId) {
    return RefusedInput(QStringLiteral("--store: there is no store \"%1\".").arg(storeId));
}

} // namespace

void Session::chooseStore(const QString& storeId) {
    TuData& data = *m_data;
    FirmRoutines& firms = data.firms;
    // A folder used for the first time holds no store, and its tables are not written until a
    // command that is done closes them: one refused leaves nothing behind.
    if (data.FirstTime) {
        if (!storeId.isEmpty())
            throw noStoreNamed(storeId);
        return;
    }
    // The filter comes before first() and locate(), so that both look at stores and not at
    // customers.
    firms.FilterFirms(StoreFirm);
    data.Firm.first();
    if (!storeId.isEmpty() && !data.Firm.locate(QStringLiteral("StoreID"), storeId))
        throw noStoreNamed(storeId);
    if (data.Firm.isEmpty()) {
        firms.ClearStoreFilters();
    } else {
        // UseStore takes no argument: the choice reaches it through the row that first() or
        // locate() left current.
        firms.UseStore();
        data.UFTRS.close();
        data.UFTRS.setFiltered(false);
        data.UFTRS.open();
        firms.FilterFirms(StoreFirm);
    }
}

void Session::requireStore() const {
    if (!hasStore())
        throw RefusedInput(
            QStringLiteral("There is no store yet; run \"tonvale-cli setup\" first."));
}

QString Session::storeState() {
    return m_data->Firm.lookup(QStringLiteral("StoreID"), m_data->firms.CurrentStoreID,
                               QStringLiteral("FirmState"));
}

void Session::abandon() {
    m_data->closeWithoutSaving();
}

void Session::finish() {
    bool outcomeUnknown = false;
    const QStringList failures = m_data->closeAll(&outcomeUnknown);
    // This case is tested first because main.cpp gives it status 3, whereas store::Error ends in
    // status 1, which promises that nothing changed.
    if (outcomeUnknown)
        throw store::OutcomeUnknown(failures.join(QLatin1Char(' ')));
    if (!failures.isEmpty())
        throw store::Error(failures.join(QLatin1Char(' ')));
}
