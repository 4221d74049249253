#include "rules/SaleEntry.h"

#include "rules/NumberText.h"
#include "rules/SaleCodes.h"
#include "store/Error.h"
#include "store/Table.h"

namespace {

QString filled(const QString& caption, const QString& text, int width, int decimals,
               AmountSign sign = AmountSign::ZeroAllowed) {
    try {
        return ZeroFillChecked(text, width, decimals, sign);
    } catch (const store::Error& e) {
        throw store::Error(QStringLiteral("%1: %2").arg(caption, e.message()));
    }
}

} // namespace

TaxPayerFirm LookUpTaxPayer(store::Table& firms, const QString& firmID) {
    TaxPayerFirm payer;
    if (firmID.isEmpty())
        return payer;
    if (!firms.active() || !firms.locate(QStringLiteral("FirmID"), firmID)) {
        payer.lookup = TaxPayerFirm::Lookup::NotFound;
        return payer;
    }
    payer.lookup = TaxPayerFirm::Lookup::Found;
    payer.name = firms.text(u"FirmName");
    payer.address = firms.text(u"FirmAddress");
    payer.city = firms.text(u"FirmCity");
    payer.state = firms.text(u"FirmState");
    payer.zipCode = firms.text(u"FirmZipCode");
    return payer;
}

SalesRecord BuildSalesRecord(const SaleEntry& entry) {
    if (entry.storeID.isEmpty())
        throw store::Error(
            QStringLiteral("There is no store yet: set up the first store before saving a sale."));
    SalesRecord r;
    r.GRADE = GradeText(entry.n, entry.p, entry.k);
    if (entry.reference.size() > 15)
        throw store::Error(
            QStringLiteral("Reference: \"%1\" is longer than 15 characters").arg(entry.reference));
    r.REFNUM = entry.reference;
    r.SHIPPERID = CheckedShipperID(entry.shipperID);
    r.STATE = entry.countyKey.left(2);
    r.FERTYEAR = filled(QStringLiteral("FertYY"), entry.fertYear, 4, 0);
    r.PERIOD = filled(QStringLiteral("Period"), entry.period, 2, 0);
    r.FERTCODE = filled(QStringLiteral("Code"), entry.code, 3, 0);
    r.UNITS = QStringLiteral("1");
    r.N = filled(QStringLiteral("N"), entry.n, 3, 1);
    r.P = filled(QStringLiteral("P"), entry.p, 3, 1);
    r.K = filled(QStringLiteral("K"), entry.k, 3, 1);
    r.QUANTITY = filled(QStringLiteral("Tons"), entry.quantity, 9, 3, AmountSign::Positive);
    r.CONTAINER = QString::number(entry.container + 1);
    r.USE = entry.use == 0 ? QStringLiteral("1") : QStringLiteral("2");
    r.PESTICIDE = entry.pesticide ? QStringLiteral("2") : QStringLiteral("1");
    r.COUNTY = entry.countyKey.mid(2, 3);
    r.TAXCODE = entry.taxable ? QStringLiteral("1") : QStringLiteral("2");
    r.CUSTOMMIX = r.FERTCODE == QLatin1String("000") ? QStringLiteral("2") : QStringLiteral("1");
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
    r.CA = filled(QStringLiteral("Calcium (Ca)"), entry.ca, 3, 1);
    r.MG = filled(QStringLiteral("Magnesium (Mg)"), entry.mg, 3, 1);
    r.S = filled(QStringLiteral("Sulfur (S)"), entry.s, 3, 1);
    r.CL = filled(QStringLiteral("Chlorine (Cl)"), entry.cl, 3, 1);
    r.B = filled(QStringLiteral("Boron (B)"), entry.b, 4, 2);
    r.CU = filled(QStringLiteral("Copper (Cu)"), entry.cu, 4, 2);
    r.FE = filled(QStringLiteral("Iron (Fe)"), entry.fe, 4, 2);
    r.MN = filled(QStringLiteral("Manganese (Mn)"), entry.mn, 4, 2);
    r.ZN = filled(QStringLiteral("Zinc (Zn)"), entry.zn, 4, 2);
    r.MO = filled(QStringLiteral("Molybdenum (Mo)"), entry.mo, 4, 3);
    r.StoreID = entry.storeID;
    return r;
}
