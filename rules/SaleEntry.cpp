/*
 * Turns the typed texts and list positions of a sale into the coded texts of a sales record.
 * BuildSalesRecord works field by field and stops at the first refusal, which leaves as a
 * SaleValueError carrying the field, so a caller can point at the input concerned. Numeric texts
 * go through filled, which takes width and decimals from the field's layout.
 */
#include "rules/SaleEntry.h"

#include "rules/NumberText.h"
#include "rules/ShipperId.h"
#include "store/Error.h"

namespace {

// The field's amount as typed under its caption, checked against the field's layout.
QString filled(const QString& caption, SalesField field, const QString& text,
               AmountSign sign = AmountSign::ZeroAllowed) {
    const SalesFieldLayout& layout = LayoutOf(field);
    try {
        return ZeroFillChecked(text, layout.width, layout.decimals, sign);
    } catch (const store::Error& e) {
        // Rethrown with the caption in front and the field attached, since the error from
        // ZeroFillChecked is a plain store::Error.
        throw SaleValueError(field, QStringLiteral("%1: %2").arg(caption, e.message()));
    }
}

} // namespace

SalesRecord BuildSalesRecord(const SaleEntry& entry) {
    if (entry.storeID.isEmpty())
        throw SaleValueError(
            SalesField::StoreID,
            QStringLiteral("There is no store yet: set up the first store before saving a sale."));
    SalesRecord r;
    // The grade is made from the texts as typed. N, P and K are checked further down, and a
    // refusal there discards the record together with this grade.
    r.GRADE = GradeText(entry.n, entry.p, entry.k);
    const int referenceWidth = LayoutOf(SalesField::REFNUM).width;
    if (entry.reference.size() > referenceWidth)
        throw SaleValueError(SalesField::REFNUM,
                             QStringLiteral("Reference: \"%1\" is longer than %2 characters")
                                 .arg(entry.reference)
                                 .arg(referenceWidth));
    // A reference is one line of text: a control character (a NUL, a tab, a line break from
    // an export's quoted value) would not read back as it was written.
    for (QChar c : entry.reference) {
        if (c.unicode() < 32 || c.unicode() == 127)
            throw SaleValueError(SalesField::REFNUM,
                                 QStringLiteral("Reference: it holds a control character "
                                                "(code %1)")
                                     .arg(c.unicode()));
    }
    r.REFNUM = entry.reference;
    try {
        r.SHIPPERID = CheckedShipperID(entry.shipperID);
    } catch (const store::Error& e) {
        // The message is passed on without a caption because CheckedShipperID already names the
        // field in it.
        throw SaleValueError(SalesField::SHIPPERID, e.message());
    }
    // The key is cut in two: "AL077" gives the state "AL" here and the county "077" below. Its
    // length is not checked here.
    r.STATE = entry.countyKey.left(2);
    r.FERTYEAR = filled(QStringLiteral("FertYY"), SalesField::FERTYEAR, entry.fertYear);
    r.PERIOD = filled(QStringLiteral("Period"), SalesField::PERIOD, entry.period);
    r.FERTCODE = filled(QStringLiteral("Code"), SalesField::FERTCODE, entry.code);
    r.UNITS = QStringLiteral("1");
    r.N = filled(QStringLiteral("N"), SalesField::N, entry.n);
    r.P = filled(QStringLiteral("P"), SalesField::P, entry.p);
    r.K = filled(QStringLiteral("K"), SalesField::K, entry.k);
    r.QUANTITY =
        filled(QStringLiteral("Tons"), SalesField::QUANTITY, entry.quantity, AmountSign::Positive);
    // List positions count from 0 and the stored codes from 1, so bulk, position 1, is stored as
    // "2".
    r.CONTAINER = QString::number(entry.container + 1);
    // The five non-farm uses share the code "2", so the record does not keep which one was chosen.
    r.USE = entry.use == 0 ? QStringLiteral("1") : QStringLiteral("2");
    r.PESTICIDE = entry.pesticide ? QStringLiteral("2") : QStringLiteral("1");
    r.COUNTY = entry.countyKey.mid(2, 3);
    // The codes run opposite to the pesticide flag above: here "1" means yes, the dealer pays.
    r.TAXCODE = entry.taxable ? QStringLiteral("1") : QStringLiteral("2");
    // Compares the filled code rather than the typed one, so FERTCODE has to be set before this.
    r.CUSTOMMIX = r.FERTCODE == QLatin1String("000") ? QStringLiteral("2") : QStringLiteral("1");
    // The firm's fields stay empty when the dealer pays, even if a firm was looked up, and also
    // when no firm was chosen.
    if (!entry.taxable) {
        if (entry.taxPayer.lookup == TaxPayerFirm::Lookup::Found) {
            r.FIRMNAME = entry.taxPayer.name;
            r.FIRMADDRESS = entry.taxPayer.address;
            r.FIRMCITY = entry.taxPayer.city;
            r.FIRMSTATE = entry.taxPayer.state;
            r.FIRMZIPCODE = entry.taxPayer.zipCode;
        } else if (entry.taxPayer.lookup == TaxPayerFirm::Lookup::NotFound) {
            r.FIRMNAME = QStringLiteral("N/A");
        }
    }
    r.SECONDARY = entry.secMicro ? QStringLiteral("2") : QStringLiteral("1");
    // The nutrients are checked whether or not secMicro is set, so a bad amount is refused in
    // either case.
    r.CA = filled(QStringLiteral("Calcium (Ca)"), SalesField::CA, entry.ca);
    r.MG = filled(QStringLiteral("Magnesium (Mg)"), SalesField::MG, entry.mg);
    r.S = filled(QStringLiteral("Sulfur (S)"), SalesField::S, entry.s);
    r.CL = filled(QStringLiteral("Chlorine (Cl)"), SalesField::CL, entry.cl);
    r.B = filled(QStringLiteral("Boron (B)"), SalesField::B, entry.b);
    r.CU = filled(QStringLiteral("Copper (Cu)"), SalesField::CU, entry.cu);
    r.FE = filled(QStringLiteral("Iron (Fe)"), SalesField::FE, entry.fe);
    r.MN = filled(QStringLiteral("Manganese (Mn)"), SalesField::MN, entry.mn);
    r.ZN = filled(QStringLiteral("Zinc (Zn)"), SalesField::ZN, entry.zn);
    r.MO = filled(QStringLiteral("Molybdenum (Mo)"), SalesField::MO, entry.mo);
    r.StoreID = entry.storeID;
    return r;
}
