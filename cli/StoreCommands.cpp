// The commands that set up and list the stores.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "ledger/FirstStore.h"
#include "store/Error.h"

void SetupCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments,
                                {QStringLiteral("zip"), QStringLiteral("shipper"),
                                 QStringLiteral("name"), QStringLiteral("address"),
                                 QStringLiteral("phone"), QStringLiteral("email"),
                                 QStringLiteral("licence")},
                                {});
    args.allowPositional(0);
    FirstStore store;
    // The ZIP code is the only option demanded here; the other fields are handed on as given for
    // FirstStoreProblems to judge.
    store.zip = args.required(QStringLiteral("zip"));
    store.shipperId = args.value(QStringLiteral("shipper"));
    store.name = args.value(QStringLiteral("name"));
    store.address = args.value(QStringLiteral("address"));
    store.phone = args.value(QStringLiteral("phone"));
    store.email = args.value(QStringLiteral("email"));
    store.licence = args.value(QStringLiteral("licence"));
    // The session already has a current store if the folder holds one, so this refuses a second
    // setup before anything is checked or written.
    if (session.hasStore())
        throw RefusedInput(QStringLiteral("A store exists already (%1); setup makes only the "
                                          "first store.")
                               .arg(session.data().firms.CurrentStoreID));
    TuData& data = session.data();
    // All problems are collected before refusing, one to a line, so that the user can correct them
    // in one go.
    QStringList problems;
    for (const FirstStoreProblem& problem : FirstStoreProblems(data, store))
        problems.append(problem.message);
    if (!problems.isEmpty())
        throw RefusedInput(problems.join(u'\n'));
    // The other first-use tables reach the disk before the store does: a failure of theirs
    // leaves no store behind to refuse a retry.
    data.saveDealerChanges();
    // main.cpp holds this output back until the session has finished, so the ID is not shown if
    // closing the tables fails.
    out << SetUpFirstStore(data, store).storeId << '\n';
}

void StoresCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    // The temporary object is made only to refuse options and positional arguments.
    CommandArguments(arguments, {}, {}).allowPositional(0);
    TuData& data = session.data();
    // chooseStore returns early for a folder used for the first time and clears the store filters
    // when there is no store, so the filter is set again here.
    data.firms.FilterFirms(StoreFirm);
    const store::Table& firms = data.Firm;
    for (int i = 0; i < firms.recordCount(); ++i) {
        const store::RowRef row = firms.rowAt(i);
        out << row.text(u"StoreID") << '\t' << row.text(u"FirmName") << '\t'
            << row.text(u"FirmState") << '\t' << row.text(u"FirmZipCode") << '\t'
            << row.text(u"FirmShipperID") << '\n';
    }
}
