// The commands that set up and list the stores.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "data/FirstTimeSetup.h"
#include "rules/ShipperId.h"
#include "rules/ZipSearch.h"
#include "store/Error.h"

void SetupCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("zip"), QStringLiteral("shipper")}, {});
    args.allowPositional(0);
    const QString zip = args.required(QStringLiteral("zip"));
    QString shipper;
    try {
        // The shipper number is checked before the session's data is used.
        shipper = CheckedSetupShipperID(args.required(QStringLiteral("shipper")));
    } catch (const store::Error& e) {
        // The message gets the option's name in front and a period after it, so it has to arrive
        // without one.
        throw RefusedInput(QStringLiteral("--shipper: %1.").arg(e.message()));
    }
    // A second run stops here, before anything is written.
    if (session.hasStore())
        throw RefusedInput(QStringLiteral("A store exists already (%1); setup makes only the "
                                          "first store.")
                               .arg(session.data().firms.CurrentStoreID));
    TuData& data = session.data();
    const std::optional<ZipPlace> place = FindZipCode(data, zip);
    // The start of a ZIP code is enough, unlike for a new customer. The text goes to
    // SetUpFirstStore as typed; only the county is taken from the place found.
    if (!place)
        throw RefusedInput(QStringLiteral("--zip: no ZIP code begins with \"%1\".").arg(zip));
    // The other first-use tables reach the disk before the store does: a failure of theirs
    // leaves no store behind to refuse a retry.
    data.saveDealerChanges();
    SetUpFirstStore(data, zip, shipper, place->countyKey);
    out << data.firms.CurrentStoreID << '\n';
}

void StoresCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    // The temporary exists only for its checks: this command takes no options or positional words.
    CommandArguments(arguments, {}, {}).allowPositional(0);
    TuData& data = session.data();
    // The loop counts rows through this filter. With no store the command prints nothing and still
    // succeeds.
    data.firms.FilterFirms(StoreFirm);
    const store::Table& firms = data.Firm;
    for (int i = 0; i < firms.recordCount(); ++i) {
        const store::RowRef row = firms.rowAt(i);
        out << row.text(u"StoreID") << '\t' << row.text(u"FirmName") << '\t'
            << row.text(u"FirmState") << '\t' << row.text(u"FirmZipCode") << '\t'
            << row.text(u"FirmShipperID") << '\n';
    }
}
