/*
 * Checks the texts of a first store and, when none is refused, writes the store and its licence
 * into the firm table as one change. The checks gather problems instead of stopping at the first,
 * and setup runs them again itself, so it does not depend on the caller having done so. The rows
 * are made through FirmRoutines, whose current store then leads to the row to fill in. Guards set
 * up before the first change put the table and the current store back when a step throws.
 */
#include "ledger/FirstStore.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "rules/NumberText.h"
#include "rules/ShipperId.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/TableScopes.h"

#include <QRegularExpression>

namespace {

// The width of a field of the firm table.
qsizetype widthOf(const store::Table& firm, const char16_t* field) {
    return firm.fieldDef(firm.requireField(field)).size;
}

// The pattern limits the characters, the count asks for at least 7 digits: "555-0100" has 7 and
// passes, "(256) 555" has 6 and does not.
bool isPhoneNumber(const QString& text) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9 ()+.-]+$"));
    if (!allowed.match(text).hasMatch())
        return false;
    qsizetype digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits >= 7;
}

bool isEmailAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));
    return address.match(text).hasMatch();
}

} // namespace

QList<FirstStoreProblem> FirstStoreProblems(TuData& data, const FirstStore& store) {
    using Part = FirstStorePart;
    QList<FirstStoreProblem> problems;
    const auto problem = [&](Part part, const QString& message) {
        problems.append({part, message});
    };
    const store::Table& firm = data.Firm;
    const auto fits = [&](Part part, const QString& label, const char16_t* field,
                          const QString& text) {
        const qsizetype width = widthOf(firm, field);
        // A width of 0 sets no limit. A text exactly as long as the field still fits.
        if (width > 0 && text.size() > width)
            problem(part, QStringLiteral("%1: \"%2\" is longer than %3 characters")
                              .arg(label, text, QString::number(width)));
    };

    // The texts a made firm holds until the dealer enters its own, which a state office
    // returns a report for.
    const auto placeholder = [&](Part part, const QString& label, const char* what,
                                 const QString& text) {
        if (IsPlaceholderFirmText(text))
            problem(part, QStringLiteral("%1: \"%2\" is the placeholder a new firm gets: enter "
                                         "the store's real %3")
                              .arg(label, text, QLatin1String(what)));
    };
    // Trimmed as SetUpFirstStore() trims it, so that the text checked is the text stored.
    const QString name = store.name.trimmed();
    if (name.isEmpty())
        problem(Part::Name, QStringLiteral("Store name: a store needs a name"));
    placeholder(Part::Name, QStringLiteral("Store name"), "name", name);
    fits(Part::Name, QStringLiteral("Store name"), u"FirmName", name);
    const QString address = store.address.trimmed();
    placeholder(Part::Address, QStringLiteral("Address"), "address", address);
    fits(Part::Address, QStringLiteral("Address"), u"FirmAddress", address);

    const QString zip = store.zip.trimmed();
    // Each test relies on the one before: only a text of five digits is looked up, and only a
    // place that was found has a city whose width can be checked.
    if (zip.size() != zipCodeLength || !AllDigits(zip)) {
        problem(Part::Zip, ZipCodeNotFiveDigits(zip));
    } else if (const std::optional<ZipPlace> place = LookUpZipCode(data, zip); !place) {
        problem(Part::Zip, ZipCodeNotFound(zip));
    } else {
        fits(Part::Zip, QStringLiteral("The city of ZIP code ") + zip, u"FirmCity", place->city);
    }

    const QString phone = store.phone.trimmed();
    // Phone and e-mail may be left empty; only a text that was given has to look right.
    if (!phone.isEmpty() && !isPhoneNumber(phone))
        problem(
            Part::Phone,
            QStringLiteral("Phone: \"%1\" is not a phone number like (256) 555-0100").arg(phone));
    fits(Part::Phone, QStringLiteral("Phone"), u"FirmPhone", phone);
    const QString email = store.email.trimmed();
    if (!email.isEmpty() && !isEmailAddress(email))
        problem(
            Part::Email,
            QStringLiteral("E-mail: \"%1\" is not an address like office@example.com").arg(email));
    fits(Part::Email, QStringLiteral("E-mail"), u"FirmeMail", email);

    for (const auto& [part, label, text] :
         {std::tuple{Part::ShipperId, QStringLiteral("Shipper ID"), store.shipperId},
          std::tuple{Part::Licence, QStringLiteral("Licence"), store.licence}}) {
        // A blank number is no problem here, because setup has a value to put in its place.
        if (!IsBlankText(text) && !ShipperIdOfTyped(text))
            problem(part,
                    QStringLiteral("%1: \"%2\" is not 1 to 6 digits").arg(label, text.trimmed()));
    }
    return problems;
}

QString FirstStoreMade::summary() const {
    return QStringLiteral("Store %1 is set up at %2, %3.")
        .arg(storeId, place.city, PlaceText(place));
}

FirstStoreMade SetUpFirstStore(TuData& data, const FirstStore& store) {
    const QList<FirstStoreProblem> problems = FirstStoreProblems(data, store);
    if (!problems.isEmpty()) {
        QStringList messages;
        for (const FirstStoreProblem& p : problems)
            messages.append(p.message);
        throw store::Error(messages.join(u'\n'));
    }
    const QString zip = store.zip.trimmed();
    // Dereferenced without a test, because FirstStoreProblems() refuses a ZIP code that this same
    // look-up does not find.
    const ZipPlace place = *LookUpZipCode(data, zip);
    const QString shipper = CheckedSetupShipperID(store.shipperId);
    // A blank licence takes the shipper ID as already checked, which may itself be empty.
    const QString licence = IsBlankText(store.licence) ? shipper : CheckedShipperID(store.licence);

    store::Table& zips = data.ZipCodes;
    FirmRoutines& firms = data.firms;
    store::Table& firm = data.Firm;
    // A copy, taken before AddStore() changes the current store. StoreBack keeps only a reference
    // to it, so it must be declared first and outlive that guard.
    const QString storeBefore = firms.CurrentStoreID;
    // The store and its licence reach the file complete, in one write, or not at all.
    const store::HeldWrites oneWrite(firm);
    // Locals are destroyed in reverse order: on a throw the current store goes back first, then
    // the unsaved rows, and the held write ends last. Moving one of these declarations changes
    // that order.
    store::RevertUnlessCommitted unsaved(firm);
    struct StoreBack {
        FirmRoutines& firms;
        const QString& id;
        bool keep = false;
        ~StoreBack() {
            if (!keep)
                firms.CurrentStoreID = id;
        }
    } storeBack{firms, storeBefore};

    firms.SelectState(place.state);
    firms.AddStore(zip);
    firms.AddLicenseFirm(licence);

    // The new store, found by its ID: a store made earlier on the firms page keeps its data.
    firms.FilterFirms(StoreFirm);
    if (firm.locate(QStringLiteral("StoreID"), firms.CurrentStoreID)) {
        firm.edit();
        firm.field(u"FirmName").setText(store.name.trimmed());
        firm.field(u"FirmAddress").setText(store.address.trimmed());
        firm.field(u"FirmCity").setText(place.city);
        firm.field(u"FirmState").setText(place.state);
        // Takes three characters after the first two of the key: "01077" would store "077".
        firm.field(u"FirmCounty").setText(place.countyKey.mid(2, 3));
        firm.field(u"FirmPhone").setText(store.phone.trimmed());
        firm.field(u"FirmeMail").setText(store.email.trimmed());
        firm.field(u"FirmShipperID")
            .setText(shipper.isEmpty() ? QStringLiteral("000000") : shipper);
        firm.post();
    }
    firm.saveToFile();
    // Both guards are released only after saveToFile() has returned, so a failed write still
    // undoes everything.
    unsaved.commit();
    storeBack.keep = true;

    // Adding the store and its licence moved the ZIP cursor.
    if (!zips.active())
        zips.open();
    zips.locate(QStringLiteral("Zip"), zip);
    return {firms.CurrentStoreID, place};
}
