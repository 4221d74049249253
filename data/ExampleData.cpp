#include "data/ExampleData.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "store/FileNames.h"

#include <QStringList>

namespace {

const QStringList exampleStates{QStringLiteral("GA"), QStringLiteral("FL"), QStringLiteral("AL")};
constexpr int retailCustomersPerState = 5;
constexpr int wholesaleZipIndex = 7;

QString cannotRename(const QString& from, const QString& to, const QString& reason) {
    return QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
        .arg(store::files::resolve(from), to, reason);
}

QString cannotDelete(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot delete \"%1\": %2").arg(store::files::resolve(path), reason);
}

// A table's live file and the name it is parked under while example data is in place.
struct SwappedFile {
    store::Table& table;
    QString live;
    QString parked;
};

// Closes the firm and sales tables, writing them, and renames their files to the parked
// names. When a rename fails, what was renamed is named back and both tables are reopened.
void parkDealerFiles(const SwappedFile& firm, const SwappedFile& sales) {
    firm.table.close();
    try {
        sales.table.close();
    } catch (const store::Error&) {
        firm.table.open();
        throw;
    }
    QString reason;
    if (!store::files::rename(firm.live, firm.parked, &reason)) {
        const QString message = cannotRename(firm.live, firm.parked, reason);
        firm.table.open();
        sales.table.open();
        throw store::Error(message);
    }
    if (!store::files::rename(sales.live, sales.parked, &reason)) {
        QString message = cannotRename(sales.live, sales.parked, reason);
        try {
            if (!store::files::rename(firm.parked, firm.live, &reason)) {
                message += QLatin1Char('\n') + cannotRename(firm.parked, firm.live, reason);
                // The parked file stays; a copy under the live name keeps the table going.
                firm.table.saveToFile();
            }
            firm.table.open();
            sales.table.open();
        } catch (const store::Error& e) {
            message += QLatin1Char('\n') + e.message();
        }
        throw store::Error(message);
    }
}

// Replaces the table's live (example) file by its parked file and opens the table on it.
// When the parked file cannot take the live name, the example rows are written back under
// it, so that the table goes on as before.
void unpark(const SwappedFile& file) {
    file.table.close();
    QString reason;
    if (!store::files::remove(file.live, &reason)) {
        const QString message = cannotDelete(file.live, reason);
        file.table.open();
        throw store::Error(message);
    }
    if (!store::files::rename(file.parked, file.live, &reason)) {
        QString message = cannotRename(file.parked, file.live, reason);
        try {
            file.table.saveToFile();
            file.table.open();
        } catch (const store::Error& e) {
            message += QLatin1Char('\n') + e.message();
        }
        throw store::Error(message);
    }
    file.table.open();
    file.table.first();
}

void addFirmsOfStore(FirmRoutines& firms) {
    for (const QString& state : exampleStates) {
        firms.SelectState(state);
        firms.AddLicenseFirm({});
        for (int zipIndex = 1; zipIndex <= retailCustomersPerState; ++zipIndex)
            firms.AddRetailFirm(zipIndex);
        firms.AddWholesaleFirm(wholesaleZipIndex);
    }
}

void addExampleStore(FirmRoutines& firms, const QString& state) {
    firms.SelectState(state);
    firms.ClearStoreFilters();
    firms.AddStore();
    addFirmsOfStore(firms);
}

SwappedFile firmFile(TuData& data) {
    return {data.Firm, data.UsrPath + tables::firmFile, data.UsrPath + tables::parkedFirmFile};
}

SwappedFile salesFile(TuData& data) {
    return {data.UFTRS, data.UsrPath + tables::salesFile, data.UsrPath + tables::parkedSalesFile};
}

// Parking renames files: a table kept in a database has none, and a file left in the user
// folder from before the database would be stale.
void requireFiles(const TuData& data) {
    for (const store::Table* table : {&data.UFTRS, &data.Firm}) {
        if (table->inDatabase())
            throw store::Error(exampleDataNeedsFilesMessage.arg(table->storageName()));
    }
}

} // namespace

void BuildExampleData(TuData& data) {
    requireFiles(data);
    const SwappedFile firm = firmFile(data);
    const SwappedFile sales = salesFile(data);
    // Parking again would overwrite the dealer's parked files with example data.
    if (store::files::exists(firm.parked) || store::files::exists(sales.parked))
        throw store::Error(exampleDataInPlaceMessage);

    parkDealerFiles(firm, sales);
    // From here on the dealer's files are parked, whatever becomes of the rest.
    data.ExampleData = true;
    data.CreateFirm();
    data.CreateUFTRS();

    FirmRoutines& firms = data.firms;
    addExampleStore(firms, QStringLiteral("GA"));
    addExampleStore(firms, QStringLiteral("AL"));

    firms.FilterFirms(StoreFirm);
    data.Firm.first();
    firms.UseStore();
    firms.FilterFirms(RetailFirm);
}

void RestoreFromExampleData(TuData& data) {
    requireFiles(data);
    data.firms.FilterFirms(AllFirms);
    const SwappedFile firm = firmFile(data);
    if (store::files::exists(firm.parked))
        unpark(firm);
    const SwappedFile sales = salesFile(data);
    if (store::files::exists(sales.parked))
        unpark(sales);
    data.ExampleData = false;
}
