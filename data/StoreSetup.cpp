/*
 * Makes the changes to a store's licences and customers and to the states' rates and reporting
 * rules. Each change checks its input before it edits or appends a row, so a refused value leaves
 * the tables' rows as they were. The state functions work on the current row of cStates, which
 * requireState() sets, and the firm functions on Firm as FilterFirms() narrows it. Changes are
 * posted to the tables here; writing the firms to their file is left to SaveFirmsAtOnce(), which
 * can run a change several times.
 */
#include "data/StoreSetup.h"

#include "data/TuData.h"
#include "store/Error.h"
#include "store/FieldValue.h"

#include <array>
#include <optional>
#include <utility>

namespace {

void requireStore(const TuData& data) {
    if (data.firms.CurrentStoreID.isEmpty())
        throw store::Error(QStringLiteral("There is no store yet."));
}

// Besides checking, this leaves cStates on the state's row, and the callers then read or edit the
// current row without searching again. A code that is not two characters long is refused without a
// search.
void requireState(TuData& data, const QString& stateId) {
    store::Table& states = data.cStates;
    if (!states.active())
        states.open();
    if (stateId.size() != 2 || !states.locate(QStringLiteral("STATEID"), stateId))
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(stateId));
}

// A rate as a dealer writes it: digits with at most one "." and nothing else (no sign, no
// exponent, no comma whatever the locale), as every amount of the program is written.
std::optional<double> rateOf(QStringView text) {
    const QString t = text.trimmed().toString();
    bool digit = false;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'.')
            return std::nullopt;
    }
    // ".5" and " 1.25 " get through to parseNumber(); "." has no digit and "1.2.3" has two points,
    // so both are refused here, as "-1" and "1e3" were at their first character that is neither
    // digit nor point.
    if (!digit || t.count(u'.') > 1)
        return std::nullopt;
    return store::value::parseNumber(t);
}

StateSettings settingsOf(const store::RowRef& row) {
    StateSettings s;
    // Assigns only the TaxRates part of the settings; the fields of the state itself follow.
    static_cast<TaxRates&>(s) = TaxRatesOf(row);
    s.stateId = row.text(u"STATEID");
    s.stateName = row.text(u"STATENAME");
    s.reportBy = row.toInt(u"ReportBy");
    s.begMonth = row.toInt(u"BegMonth");
    return s;
}

// A text for a firm field, refused when the field cannot hold it whole.
void requireFits(const store::Table& firm, const char16_t* field, const QString& label,
                 const QString& text) {
    // A size of 0 sets no limit, so any length passes.
    const qsizetype width = firm.fieldDef(firm.requireField(field)).size;
    if (width > 0 && text.size() > width)
        throw store::Error(QStringLiteral("The %1 \"%2\" is longer than %3 characters.")
                               .arg(label, text, QString::number(width)));
}

} // namespace

// A store has one licence row for a state, with the state's code as its FirmID: if it is there its
// number is replaced, otherwise a row is added. The result tells the caller which it was.
LicenceChange SetStoreLicence(TuData& data, const QString& stateId, const QString& licence) {
    requireStore(data);
    requireState(data, stateId);
    FirmRoutines& firms = data.firms;
    firms.FilterFirms(LicenseFirm);
    store::Table& firm = data.Firm;
    requireFits(firm, u"FirmShipperID", QStringLiteral("licence number"), licence);
    if (firm.locate(QStringLiteral("FirmID"), stateId)) {
        firm.edit();
        firm.field(u"FirmShipperID").setText(licence);
        firm.post();
        return LicenceChange::Changed;
    }
    // Only the number is passed on; requireState() has already put cStates on the state's row.
    firms.AddLicenseFirm(licence);
    return LicenceChange::Added;
}

StateSettings SelectStateSettings(TuData& data, const QString& stateId) {
    requireState(data, stateId);
    return settingsOf(data.cStates.current());
}

// Posts the row but does not call saveStates(), so writing the states is up to the caller.
StateSettings ChangeStateSettings(TuData& data, const QString& stateId,
                                  const StateSettingsChange& change) {
    StageStateSettings(data, stateId, change);
    data.cStates.post();
    return settingsOf(data.cStates.current());
}

// Leaves the row in editing, so that a caller can set more fields in the same edit; the caller
// must then post or cancel it. A value that the change does not hold stays as it is in the row.
void StageStateSettings(TuData& data, const QString& stateId, const StateSettingsChange& change) {
    requireState(data, stateId);
    if (change.reportBy && (*change.reportBy < 0 || *change.reportBy > 3))
        throw store::Error(
            QStringLiteral("%1 is not a reporting frequency (0 to 3).").arg(*change.reportBy));
    // The index counts from 0 for January, so 6 is July and 11 December; 12 is refused.
    if (change.begMonth && (*change.begMonth < 0 || *change.begMonth > 11))
        throw store::Error(
            QStringLiteral("%1 is not a month index (0 to 11).").arg(*change.begMonth));

    const std::array<std::pair<const char16_t*, const std::optional<QString>*>, 5> rates{{
        {u"TONTAX", &change.tonTax},
        {u"TONFEE", &change.tonFee},
        {u"NTONTAX", &change.nTonTax},
        {u"PTONTAX", &change.pTonTax},
        {u"LIMEFEE", &change.limeFee},
    }};
    // Every rate is read first, so that a bad one leaves the row as it was.
    for (const auto& [field, text] : rates) {
        // A rate not given is skipped, but one given as empty text goes on to rateOf() and is
        // refused.
        if (!*text)
            continue;
        if (!rateOf(text->value()))
            throw store::Error(QStringLiteral("\"%1\" is not a rate of zero or more, in digits "
                                              "with at most one \".\" (%2).")
                                   .arg(text->value(), QString::fromUtf16(field)));
    }

    store::Table& states = data.cStates;
    states.edit();
    if (change.reportBy)
        states.field(u"ReportBy").setInt(*change.reportBy);
    if (change.begMonth)
        states.field(u"BegMonth").setInt(*change.begMonth);
    for (const auto& [field, text] : rates) {
        // The result can be used unchecked because the first loop threw for every text that
        // rateOf() cannot read.
        if (*text)
            states.field(field).setDouble(*rateOf(text->value()));
    }
}

QString AddStoreCustomer(TuData& data, FirmType type, const CustomerFields& fields) {
    requireStore(data);
    if (type != RetailFirm && type != WholesaleFirm)
        throw store::Error(QStringLiteral("A customer is retail or wholesale."));
    if (fields.name.trimmed().isEmpty())
        throw store::Error(QStringLiteral("A customer needs a name."));
    store::Table& firm = data.Firm;
    const std::pair<const char16_t*, std::pair<const char*, const QString*>> texts[] = {
        {u"FirmName", {"name", &fields.name}},
        {u"FirmAddress", {"address", &fields.address}},
        {u"FirmCity", {"city", &fields.city}},
        {u"FirmZipCode", {"ZIP code", &fields.zipCode}},
        {u"FirmPhone", {"phone", &fields.phone}},
        {u"FirmeMail", {"e-mail", &fields.email}},
        {u"FirmShipperID", {"shipper ID", &fields.shipperId}},
    };
    // Lengths are taken before trimming, blanks included, so the trimmed text stored below is
    // never longer than the one checked.
    for (const auto& [field, labelled] : texts)
        requireFits(firm, field, QString::fromLatin1(labelled.first), *labelled.second);

    FirmRoutines& firms = data.firms;
    firms.FilterFirms(type);
    const QString prefix = FirmRoutines::IDPrefix(type);
    const QString id = prefix + firms.UnusedFirmNumber(prefix);
    firm.append();
    firm.field(u"StoreID").setText(firms.CurrentStoreID);
    firm.field(u"FirmType").setInt(type);
    firm.field(u"FirmID").setText(id);
    for (const auto& [field, labelled] : texts)
        firm.field(field).setText(labelled.second->trimmed());
    // The loop above has stored an empty shipper ID in this case, so this must come after it.
    if (fields.shipperId.trimmed().isEmpty())
        firm.field(u"FirmShipperID").setText(FirmRoutines::RandomShipperID());
    // The key is the state's two letters and then the county's three digits: "AL001" gives "AL"
    // and "001". An empty key leaves both fields empty.
    firm.field(u"FirmState").setText(fields.countyKey.left(2));
    firm.field(u"FirmCounty").setText(fields.countyKey.mid(2, 3));
    firm.field(u"FirmUse").setInt(0);
    firm.post();
    return id;
}

// The change runs anew on each attempt, up to 32 times, so it must look up its rows and work out
// new IDs itself each time and not rely on what an earlier run found. Any error other than a
// conflict ends the attempts at once.
void SaveFirmsAtOnce(TuData& data, const std::function<void()>& change) {
    // Each refusal means that another program saved a firm meanwhile: a command loses the race
    // about once to each other program at work on the firms at the same time.
    constexpr int attempts = 32;
    for (int attempt = 1;; ++attempt) {
        try {
            change();
            data.Firm.saveToFile();
            return;
        } catch (const store::ConflictError&) {
            // The 32nd conflict goes on to the caller as it was thrown; after an earlier one the
            // loop starts over.
            if (attempt == attempts)
                throw;
        }
    }
}
