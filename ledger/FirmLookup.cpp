/*
 * Looks up licences, stores and wholesale customers, which are all rows of the one firm table told
 * apart by FirmType. Each lookup goes through firmRow() with a type, a store and a FirmID, whose
 * meaning depends on the type. The rows come back as copies, and the texts are read from those.
 */
#include "ledger/FirmLookup.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "store/RowRef.h"

namespace {

// The first firm of the type and store with this FirmID.
std::optional<store::Record> firmRow(const TuData& data, FirmType type, const QString& storeId,
                                     const QString& firmId) {
    // The values stand in the order of the field names, with the type as its number in text form.
    const std::vector<store::Record> rows = data.Firm.rowsHolding(
        QStringLiteral("FirmType;StoreID;FirmID"), {QString::number(type), storeId, firmId});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace

std::optional<QString> StoreLicenceIn(const TuData& data, const QString& storeId,
                                      const QString& state) {
    // In a licence row the FirmID is the state: the licence of store "0S1001" in Alabama has the
    // FirmID "AL".
    const std::optional<store::Record> row = firmRow(data, LicenseFirm, storeId, state);
    if (!row)
        return std::nullopt;
    // A row with a blank FirmShipperID still gives a value, an empty text; nothing is returned
    // only when there is no row.
    return store::RowRef(&data.Firm, &*row).text(u"FirmShipperID");
}

std::optional<QString> StoreShipperId(const TuData& data, const QString& storeId) {
    // A store's own row carries its ID twice, as StoreID and as FirmID.
    const std::optional<store::Record> row = firmRow(data, StoreFirm, storeId, storeId);
    if (!row)
        return std::nullopt;
    return store::RowRef(&data.Firm, &*row).text(u"FirmShipperID");
}

std::optional<TaxPayerFirm> WholesaleCustomer(const TuData& data, const QString& storeId,
                                              const QString& firmId) {
    const std::optional<store::Record> row = firmRow(data, WholesaleFirm, storeId, firmId);
    if (!row)
        return std::nullopt;
    const store::RowRef firm(&data.Firm, &*row);
    // The values are filled in by position, so their order has to follow the members of
    // TaxPayerFirm.
    return TaxPayerFirm{TaxPayerFirm::Lookup::Found, firm.text(u"FirmName"),
                        firm.text(u"FirmAddress"),   firm.text(u"FirmCity"),
                        firm.text(u"FirmState"),     firm.text(u"FirmZipCode")};
}
