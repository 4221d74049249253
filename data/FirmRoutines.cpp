#include "data/FirmRoutines.h"

#include "data/TuData.h"
#include "store/ControlsDisabled.h"
#include "store/Filter.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString placeholderPhone = QStringLiteral("(###)###-####");
const QString placeholderEmail = QStringLiteral("info@example.com");
// A licence whose state office has no e-mail address gets "<state>@" and this domain.
const QString placeholderLicenseDomain = QStringLiteral("example.gov");
const QString storeIDPrefix = QStringLiteral("0S");

QString storeFilter(const QString& storeID) {
    return QStringLiteral("[StoreID] = ") + store::Filter::quoted(storeID);
}

// Empties whatever the table's filter lets through, so the caller must have set that filter:
// without one, this would remove every row of the table.
void removeWholeView(store::Table& table) {
    const store::ControlsDisabled quiet(table);
    while (!table.isEmpty())
        table.remove();
}

// A made firm's name, address and city: its label ("Store 1001", "AL Retail 1001",
// "Wholesale 1001") and what the text stands for.
const QString placeholderName = QStringLiteral(" Name");
const QString placeholderAddress = QStringLiteral(" Address");
const QString placeholderCity = QStringLiteral(" City");

} // namespace

// The pattern repeats the labels and endings that AddStore and addCustomer put together, so a
// change on either side has to be made on both. It is anchored at both ends: "Store 1001 Name"
// matches, "Store 1001 Name Inc" does not.
bool IsPlaceholderFirmText(const QString& text) {
    static const QRegularExpression placeholder(
        QStringLiteral(R"(^(Store \d+|[A-Z]{2} Retail \d+|Wholesale \d+)( Name| Address| City)$)"));
    return placeholder.match(text.trimmed()).hasMatch();
}

QString FirmRoutines::SelectedStateID() const {
    return m_data.cStates.text(u"STATEID");
}

void FirmRoutines::SelectState(const QString& stateID) {
    m_data.cStates.locate(QStringLiteral("STATEID"), stateID);
}

void FirmRoutines::FilterFirms(int firmType) {
    CurrentFirmType = firmType;
    QString filter;
    if (firmType >= LicenseFirm && firmType <= WholesaleFirm) {
        filter = QStringLiteral("[FirmType] = %1").arg(firmType);
        // With no current store the type filter stands alone, and the view spans the rows of that
        // type in every store.
        if (!CurrentStoreID.isEmpty())
            filter = storeFilter(CurrentStoreID) + QStringLiteral(" and ") + filter;
    } else if (firmType == StoreFirm) {
        filter = QStringLiteral("[FirmType] = 3");
    }
    // AllFirms, and a value outside the enum, get here with an empty filter and filtering switched
    // off.
    refilter(m_data.Firm, filter, firmType >= LicenseFirm && firmType <= StoreFirm);
}

void FirmRoutines::UseStore() {
    // The ID is read before filtering, because refiltering the firm table moves its cursor off the
    // chosen row.
    CurrentStoreID = m_data.Firm.text(u"StoreID");
    filterToStore(CurrentStoreID);
}

void FirmRoutines::ShowStoreRecords() {
    filterToStore(CurrentStoreID);
}

void FirmRoutines::filterToStore(const QString& storeID) {
    const QString filter = storeFilter(storeID);
    refilter(m_data.Firm, filter, true);
    refilter(m_data.UFTRS, filter, true);
    // Favourites are shown unfiltered while there are none at all.
    store::Table& grades = m_data.Grades;
    // The filter text is set but left off, so the emptiness test sees the favourites of all
    // stores. If only another store has some, the filter goes on and the view is empty.
    refilter(grades, filter, false);
    grades.setFiltered(!grades.isEmpty());
}

void FirmRoutines::ClearStoreFilters() {
    // Only the views change: CurrentStoreID and CurrentFirmType keep their values, and DeleteStore
    // clears the store ID itself.
    for (store::Table* table : {&m_data.Firm, &m_data.UFTRS, &m_data.Grades}) {
        table->setFiltered(false);
        table->setFilter({});
    }
}

QString FirmRoutines::NextFirmNumber() const {
    const store::Table& firm = m_data.Firm;
    // Counts the whole view only while its first row is current, as FilterFirms leaves it. With
    // three rows, row 1 gives 3 - 1 + 1 = 3 and so "1004", while row 3 would give "1002".
    const int counted = firm.isEmpty() ? 0 : firm.recordCount() - firm.recNo() + 1;
    return QString::number(counted + 1001);
}

QString FirmRoutines::IDPrefix(int firmType) {
    switch (firmType) {
    case RetailFirm:
        return QStringLiteral("R");
    case WholesaleFirm:
        return QStringLiteral("W");
    case StoreFirm:
        return storeIDPrefix;
    default:
        return {};
    }
}

// Starts at the count and steps past IDs in use. When R1002 has been deleted from R1001 to R1003,
// two rows remain, the count gives 1003, R1003 is taken, and the result is "1004".
QString FirmRoutines::UnusedFirmNumber(const QString& prefix) const {
    int k = NextFirmNumber().toInt();
    while (m_data.Firm.holdsRow(QStringLiteral("FirmID"), {prefix + QString::number(k)}))
        ++k;
    return QString::number(k);
}

QString FirmRoutines::RandomShipperID() {
    // The bound is exclusive, so the number is 0 to 9999 and the first two of the six characters
    // are zeros: 42 becomes "000042".
    return QString::number(QRandomGenerator::global()->bounded(10000))
        .rightJustified(6, QLatin1Char('0'));
}

ZipAndCity FirmRoutines::NthZipOfState(const QString& stateID, int n) {
    store::Table& zips = m_data.ZipCodes;
    refilter(zips, QStringLiteral("[St] = ") + store::Filter::quoted(stateID), true);
    ZipAndCity result;
    if (!zips.isEmpty()) {
        // Record numbers start at 1 while n starts at 0. With three rows, n = 7 is cut to 2 and
        // selects record 3; a negative n selects record 1.
        zips.setRecNo(1 + std::min(std::max(n, 0), zips.recordCount() - 1));
        result = {zips.text(u"Zip"), zips.text(u"City")};
    }
    // The values are copied out by now. Left on, the filter would hide the other states' ZIP rows
    // from the next user of the table.
    zips.setFiltered(false);
    return result;
}

QString FirmRoutines::FirstZipOfState() {
    if (!m_data.ZipCodes.locate(QStringLiteral("St"), SelectedStateID()))
        return {};
    return m_data.ZipCodes.text(u"Zip");
}

QString FirmRoutines::FirstCountyOfState() {
    if (!m_data.ZipCodes.locate(QStringLiteral("St"), SelectedStateID()))
        return {};
    // Skips the two state letters of the key: "AL077" gives "077".
    return m_data.ZipCodes.text(u"CountyKey").mid(2, 3);
}

// The firm ID is the state ID itself, so no number is drawn and the firm view need not be switched
// first. "000000" counts as no licence number because SetUpFirstStore pads an empty one to exactly
// that.
void FirmRoutines::AddLicenseFirm(const QString& shipperID) {
    const QString shipper = shipperID.isEmpty() || shipperID == QStringLiteral("000000")
                                ? RandomShipperID()
                                : shipperID;
    const QString county = FirstCountyOfState();
    const store::RowRef state = m_data.cStates.current();
    const QString stateID = state.text(u"STATEID");
    QString email = state.text(u"FirmeMail");
    if (email.isEmpty())
        email = stateID + QLatin1Char('@') + placeholderLicenseDomain;

    store::Table& firm = m_data.Firm;
    firm.append();
    firm.field(u"StoreID").setText(CurrentStoreID);
    firm.field(u"FirmType").setInt(LicenseFirm);
    firm.field(u"FirmID").setText(stateID);
    firm.field(u"FirmState").setText(stateID);
    firm.field(u"FirmUse").setInt(0);
    firm.field(u"FirmShipperID").setText(shipper);
    firm.field(u"FirmCounty").setText(county);
    // These columns have the same names in the state and firm tables, so one list serves for
    // reading and writing.
    for (const char16_t* name :
         {u"FirmName", u"FirmAddress", u"FirmCity", u"FirmZipCode", u"FirmPhone"})
        firm.field(name).setText(state.text(name));
    firm.field(u"FirmeMail").setText(email);
    firm.post();
}

void FirmRoutines::AddRetailFirm(int zipIndex) {
    addCustomer(RetailFirm, zipIndex);
}

void FirmRoutines::AddWholesaleFirm(int zipIndex) {
    addCustomer(WholesaleFirm, zipIndex);
}

// The view holds one store's customers of one type, so numbers are unique only within it: the
// first retail customers of 0S1001 and 0S1002 are both R1001.
void FirmRoutines::addCustomer(int firmType, int zipIndex) {
    const QString stateID = SelectedStateID();
    FilterFirms(firmType);
    const bool retail = firmType == RetailFirm;
    // Must follow FilterFirms and come before the append, since the number depends on the view's
    // rows and its cursor.
    const QString k = UnusedFirmNumber(IDPrefix(firmType));
    const ZipAndCity place = NthZipOfState(stateID, zipIndex);
    const QString county = FirstCountyOfState();
    const QString name =
        retail ? stateID + QStringLiteral(" Retail ") + k : QStringLiteral("Wholesale ") + k;

    store::Table& firm = m_data.Firm;
    firm.append();
    firm.field(u"StoreID").setText(CurrentStoreID);
    firm.field(u"FirmType").setInt(firmType);
    firm.field(u"FirmID").setText(IDPrefix(firmType) + k);
    firm.field(u"FirmName").setText(name + placeholderName);
    firm.field(u"FirmAddress").setText(name + placeholderAddress);
    firm.field(u"FirmState").setText(stateID);
    firm.field(u"FirmZipCode").setText(place.zip);
    firm.field(u"FirmCity").setText(place.city);
    firm.field(u"FirmPhone").setText(placeholderPhone);
    firm.field(u"FirmeMail").setText(placeholderEmail);
    firm.field(u"FirmUse").setInt(0);
    firm.field(u"FirmShipperID").setText(RandomShipperID());
    firm.field(u"FirmCounty").setText(county);
    firm.post();
}

void FirmRoutines::AddStore(const QString& zipCode) {
    const QString stateID = SelectedStateID();
    FilterFirms(StoreFirm);
    // A store's firm ID is its store ID: a number in use would make two stores' firms and
    // sales one.
    const QString k = UnusedFirmNumber(storeIDPrefix);
    // Set before the row is posted, because the row is stamped with it. If a later step throws,
    // the new ID stays current unless the caller puts the old one back, as SetUpFirstStore does.
    CurrentStoreID = storeIDPrefix + k;
    const QString zip = zipCode.isEmpty() ? FirstZipOfState() : zipCode;
    const QString county = FirstCountyOfState();
    const QString name = QStringLiteral("Store ") + k;

    store::Table& firm = m_data.Firm;
    firm.append();
    firm.field(u"StoreID").setText(CurrentStoreID);
    firm.field(u"FirmID").setText(CurrentStoreID);
    firm.field(u"FirmType").setInt(StoreFirm);
    firm.field(u"FirmName").setText(name + placeholderName);
    firm.field(u"FirmAddress").setText(name + placeholderAddress);
    firm.field(u"FirmCity").setText(name + placeholderCity);
    firm.field(u"FirmState").setText(stateID);
    firm.field(u"FirmZipCode").setText(zip);
    firm.field(u"FirmPhone").setText(placeholderPhone);
    firm.field(u"FirmeMail").setText(placeholderEmail);
    firm.field(u"FirmUse").setInt(0);
    firm.field(u"FirmShipperID").setText(RandomShipperID());
    firm.field(u"FirmCounty").setText(county);
    firm.post();
}

void FirmRoutines::DeleteStore(const QString& storeID) {
    // Each table is filtered to the store whatever it showed before, so that exactly the
    // store's rows go, its store row included.
    const QString filter = storeFilter(storeID);
    for (store::Table* table : {&m_data.Firm, &m_data.UFTRS, &m_data.Grades}) {
        refilter(*table, filter, true);
        removeWholeView(*table);
    }

    // The store view ignores CurrentStoreID, which may still name the deleted store, so it shows
    // all the remaining stores.
    FilterFirms(StoreFirm);
    if (!m_data.Firm.isEmpty()) {
        m_data.Firm.first();
        UseStore();
    } else {
        // Without this the three tables would stay filtered to the deleted store's ID.
        ClearStoreFilters();
        CurrentStoreID.clear();
    }
}
