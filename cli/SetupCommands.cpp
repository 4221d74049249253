// The commands that script a store's setup: licences, the states' rules and rates, customers.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "data/StoreSetup.h"
#include "filing/RuleChange.h"
#include "rules/RulesListing.h"
#include "rules/ShipperId.h"
#include "rules/StateRules.h"
#include "rules/ZipSearch.h"
#include "store/Error.h"

namespace {

// A name's position is the number kept in reportBy, so "quarterly" is 1. StateCommand turns names
// into numbers with this list and printSettings turns them back, so the order must stay.
const QStringList frequencyNames{QStringLiteral("monthly"), QStringLiteral("quarterly"),
                                 QStringLiteral("semi-annual"), QStringLiteral("annual")};
// listCustomers indexes this list with type - RetailFirm, which needs the two firm types to follow
// each other in the same order as the names.
const QStringList customerKinds{QStringLiteral("retail"), QStringLiteral("wholesale")};

// The routines refuse with store::Error; the command line reports that as refused input.
template <typename Routine> auto refusing(Routine routine) {
    try {
        // The return type follows the routine, so the same wrapper serves calls that give back an
        // ID, settings or the effect of a rule change.
        return routine();
    } catch (const store::Error& e) {
        throw RefusedInput(e.message());
    }
}

// The option is put into the message as it stands, so callers pass "--shipper" with its dashes but
// plain "licence" for a positional argument. What comes back is the ID made from the typed text,
// and that is the form to store and print.
QString shipperIdOption(const QString& option, const QString& typed) {
    const std::optional<QString> shipper = ShipperIdOfTyped(typed);
    if (!shipper)
        throw RefusedInput(
            QStringLiteral("%1: \"%2\" is not a number of one to six digits.").arg(option, typed));
    return *shipper;
}

// Fifteen significant digits hide the rounding of binary fractions, and the 'g' format drops
// trailing zeros: 0.1 + 0.2 prints as 0.3.
QString rateText(double rate) {
    return QString::number(rate, 'g', 15);
}

void printSettings(QTextStream& out, const StateSettings& s) {
    // A number outside the four names is printed as itself instead of being used as an index, so
    // -1 shows as "-1".
    const QString frequency = s.reportBy >= 0 && s.reportBy < frequencyNames.size()
                                  ? frequencyNames[s.reportBy]
                                  : QString::number(s.reportBy);
    // begMonth counts from 0, so a stored 6 prints as month 7. The remainder turns a stored 12
    // into month 1 and not 13.
    out << s.stateId << '\t' << s.stateName << '\n'
        << "report by\t" << frequency << '\n'
        << "first month\t" << (s.begMonth % 12 + 1) << '\n'
        << "ton tax\t" << rateText(s.tonTax) << '\n'
        << "ton fee\t" << rateText(s.tonFee) << '\n'
        << "n fee\t" << rateText(s.nTonTax) << '\n'
        << "p fee\t" << rateText(s.pTonTax) << '\n'
        << "lime fee\t" << rateText(s.limeFee) << '\n';
}

// Checks the kind, the store and the ZIP code before it saves anything, then prints the ID of the
// new customer.
void addCustomer(Session& session, const CommandArguments& args, QTextStream& out) {
    args.allowPositional(2);
    // The size is tested first because the kind is read at index 1; the first positional argument
    // is the word "add".
    if (args.positional().size() < 2 || !customerKinds.contains(args.positional()[1]))
        throw UsageError(QStringLiteral("customer add needs retail or wholesale."));
    session.requireStore();
    TuData& data = session.data();
    const QString zip = args.required(QStringLiteral("zip"));
    const std::optional<ZipPlace> place = FindZipCode(data, zip);
    // A place found under another ZIP code than the one typed counts as not found, so the customer
    // never gets the county of a near match.
    if (!place || place->zip != zip)
        throw RefusedInput(QStringLiteral("--zip: \"%1\" is not a ZIP code.").arg(zip));
    CustomerFields fields;
    fields.name = args.required(QStringLiteral("name"));
    fields.address = args.value(QStringLiteral("address"));
    // A typed city wins over the one that belongs to the ZIP code, but the county key below still
    // comes from the ZIP code.
    fields.city =
        args.has(QStringLiteral("city")) ? args.value(QStringLiteral("city")) : place->city;
    fields.zipCode = zip;
    fields.countyKey = place->countyKey;
    fields.phone = args.value(QStringLiteral("phone"));
    fields.email = args.value(QStringLiteral("email"));
    if (args.has(QStringLiteral("shipper")))
        fields.shipperId =
            shipperIdOption(QStringLiteral("--shipper"), args.value(QStringLiteral("shipper")));
    const FirmType type = args.positional()[1] == u"retail" ? RetailFirm : WholesaleFirm;
    QString id;
    // The new ID leaves the lambda through the captured variable. Since refusing() is inside, it
    // turns only the errors of AddStoreCustomer into refused input; an error raised by the saving
    // around it passes on unchanged.
    SaveFirmsAtOnce(data,
                    [&] { id = refusing([&] { return AddStoreCustomer(data, type, fields); }); });
    out << id << '\n';
}

// Without a kind both are listed, retail first; with one, the list of types shrinks to that one.
void listCustomers(Session& session, const CommandArguments& args, QTextStream& out) {
    args.allowPositional(2);
    QList<FirmType> types{RetailFirm, WholesaleFirm};
    if (args.positional().size() == 2) {
        if (!customerKinds.contains(args.positional()[1]))
            throw UsageError(QStringLiteral("customer list takes retail or wholesale."));
        types = {args.positional()[1] == u"retail" ? RetailFirm : WholesaleFirm};
    }
    session.requireStore();
    TuData& data = session.data();
    for (const FirmType type : types) {
        // The loop below goes through the rows by number, so the filter has to be set anew for
        // each kind. It stays on the last kind listed when the command ends.
        data.firms.FilterFirms(type);
        for (int i = 0; i < data.Firm.recordCount(); ++i) {
            const store::RowRef row = data.Firm.rowAt(i);
            out << row.text(u"FirmID") << '\t' << customerKinds[type - RetailFirm] << '\t'
                << row.text(u"FirmName") << '\t' << row.text(u"FirmAddress") << '\t'
                << row.text(u"FirmCity") << '\t' << row.text(u"FirmState") << '\t'
                << row.text(u"FirmZipCode") << '\t' << row.text(u"FirmShipperID") << '\n';
        }
    }
}

} // namespace

void LicenceCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {}, {});
    args.allowPositional(2);
    if (args.positional().size() != 2)
        throw UsageError(QStringLiteral("The licence command needs a state and a licence number."));
    session.requireStore();
    const QString state = args.positional()[0];
    // The licence number passes the same check as a shipper ID, so text that is not one to six
    // digits is refused before anything is saved.
    const QString licence = shipperIdOption(QStringLiteral("licence"), args.positional()[1]);
    LicenceChange change = LicenceChange::Added;
    // SetStoreLicence runs inside the save, and its answer comes out through the captured change,
    // which decides between "added" and "changed" below.
    SaveFirmsAtOnce(session.data(), [&] {
        change = refusing([&] { return SetStoreLicence(session.data(), state, licence); });
    });
    out << (change == LicenceChange::Added ? "added " : "changed ") << state << '\t' << licence
        << '\n';
}

// Gathers the options into one change, works out which stored sales the new rule would affect, and
// then saves the rule, with or without moving those sales. With a state and no options it only
// shows the settings.
void StateCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const QSet<QString> rates{QStringLiteral("ton-tax"), QStringLiteral("ton-fee"),
                              QStringLiteral("n-fee"), QStringLiteral("p-fee"),
                              QStringLiteral("lime-fee")};
    QSet<QString> options = rates;
    options << QStringLiteral("report-by") << QStringLiteral("first-month");
    const CommandArguments args(arguments, options, {QStringLiteral("move-sales")});
    args.allowPositional(1);
    if (args.positional().isEmpty())
        throw UsageError(QStringLiteral("The state command needs a state."));
    const QString state = args.positional().first();

    // Each member is optional, and one left unset means that the setting stays as it is.
    StateSettingsChange change;
    if (args.has(QStringLiteral("report-by"))) {
        const QString by = args.value(QStringLiteral("report-by"));
        if (!frequencyNames.contains(by))
            throw UsageError(QStringLiteral("--report-by: \"%1\" is not one of %2.")
                                 .arg(by, frequencyNames.join(QStringLiteral(", "))));
        change.reportBy = int(frequencyNames.indexOf(by));
    }
    if (args.has(QStringLiteral("first-month"))) {
        bool ok = false;
        const int month = args.value(QStringLiteral("first-month")).toInt(&ok);
        // Text that is not a whole number clears ok and is refused like 0 or 13. A valid month is
        // stored counting from 0, so 7 becomes 6.
        if (!ok || month < 1 || month > 12)
            throw RefusedInput(QStringLiteral("--first-month: \"%1\" is not a month 1 to 12.")
                                   .arg(args.value(QStringLiteral("first-month"))));
        change.begMonth = month - 1;
    }
    const std::pair<const char*, std::optional<QString> StateSettingsChange::*> rateOptions[] = {
        {"ton-tax", &StateSettingsChange::tonTax},   {"ton-fee", &StateSettingsChange::tonFee},
        {"n-fee", &StateSettingsChange::nTonTax},    {"p-fee", &StateSettingsChange::pTonTax},
        {"lime-fee", &StateSettingsChange::limeFee},
    };
    // The rates are handed on as the text typed, without being turned into numbers here.
    for (const auto& [option, member] : rateOptions) {
        if (args.has(QString::fromLatin1(option)))
            change.*member = args.value(QString::fromLatin1(option));
    }
    const bool moveSales = args.isSet(QStringLiteral("move-sales"));
    // These tests ask whether a value is set, not whether it is zero: "monthly" and month 1 are
    // both stored as 0 and still count as a change.
    if (moveSales && !change.reportBy && !change.begMonth)
        throw UsageError(QStringLiteral("--move-sales is for a change of --report-by or "
                                        "--first-month."));
    TuData& data = session.data();
    const bool changing = change.reportBy || change.begMonth || change.tonTax || change.tonFee ||
                          change.nTonTax || change.pTonTax || change.limeFee;
    // The stored sales in periods the rule names otherwise, told before the rule changes (and
    // also when it has changed before, so that they can be moved later).
    RuleChangeEffect effect;
    ReportingRules newRules;
    if (change.reportBy || change.begMonth) {
        // The half of the rule that was not given is filled from the current settings. For a state
        // with begMonth 6, "--report-by quarterly" alone makes the new rule {1, 6}.
        const StateSettings before = refusing([&] { return SelectStateSettings(data, state); });
        newRules = {change.reportBy.value_or(before.reportBy),
                    change.begMonth.value_or(before.begMonth)};
        effect = refusing([&] { return EffectOfRuleChange(data, state, newRules); });
    }
    StateSettings after;
    QStringList told = RuleChangeLines(state, effect);
    // With --move-sales but no affected periods there is nothing to move, so the rule is changed
    // by the ordinary path below.
    if (moveSales && !effect.periods.empty()) {
        // The rule and the move are saved together, or neither of them.
        MovedSales moved;
        // The handler for OutcomeUnknown stands ahead of the one for store::Error, so that an
        // unknown outcome reaches main.cpp as such and is not reported as a refusal.
        try {
            moved = SaveRuleMovingSales(data, state, newRules, effect, [&] {
                after = ChangeStateSettings(data, state, change);
                return true;
            });
        } catch (const store::OutcomeUnknown&) {
            throw; // neither status 0 nor 1 would be true
        } catch (const store::Error& e) {
            throw RefusedInput(e.message());
        }
        told += MovedSalesLines(effect, moved);
    } else {
        // Without options the settings are only read. This agrees with main.cpp, which counts the
        // state command as writing only when an argument starts with "--".
        after = refusing([&] {
            return changing ? ChangeStateSettings(data, state, change)
                            : SelectStateSettings(data, state);
        });
        if (effect.movable() > 0)
            told << QStringLiteral("They stay in the periods recorded; --move-sales moves the %1 "
                                   "with a date, in periods not reported, into the new rule's "
                                   "periods.")
                        .arg(effect.movable() == 1
                                 ? QStringLiteral("1 sale")
                                 : QStringLiteral("%1 sales").arg(effect.movable()));
        else if (!effect.periods.empty())
            told << QStringLiteral("They stay in the periods recorded: none of them has a date in "
                                   "a period not reported, which a move would need.");
    }
    // The settings shown are those the routines returned, not the typed options; the lines about
    // stored sales follow them.
    printSettings(out, after);
    for (const QString& line : told)
        out << line << '\n';
}

void RulesCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {}, {});
    args.allowPositional(1);
    const TuData& data = session.data();
    // No argument means every state that RuledStates names. A state given by hand is not checked
    // here, and an empty listing below is what shows that it has no rules.
    const QStringList states =
        args.positional().isEmpty() ? RuledStates(data) : QStringList{args.positional().first()};
    bool first = true;
    for (const QString& state : states) {
        const QStringList lines = RulesListing(data, state);
        if (lines.isEmpty())
            throw RefusedInput(QStringLiteral("There are no rules of \"%1\".").arg(state));
        // The blank line goes before each state but the first, so the output neither begins nor
        // ends with one.
        if (!first)
            out << '\n';
        first = false;
        for (const QString& line : lines)
            out << line << '\n';
    }
}

void CustomerCommand(Session& session, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments,
                                {QStringLiteral("name"), QStringLiteral("address"),
                                 QStringLiteral("city"), QStringLiteral("zip"),
                                 QStringLiteral("phone"), QStringLiteral("email"),
                                 QStringLiteral("shipper")},
                                {});
    // value(0) gives an empty string when there is no argument, which then falls through to the
    // usage error. Each action sets its own limit on positional arguments.
    const QString action = args.positional().value(0);
    if (action == u"add")
        addCustomer(session, args, out);
    else if (action == u"list")
        listCustomers(session, args, out);
    else
        throw UsageError(QStringLiteral("The customer command takes add or list."));
}
