/*
 * Finds rows of the firm table by firm type, store and, where the type needs one, FirmID, and
 * returns them as records or as texts read out of them. Where several rows match, the first one
 * counts. An empty optional carries "no such firm" through to the caller, which keeps it apart
 * from a row whose field is merely empty. Licences and wholesale customers share one keyed search,
 * because a licence row holds its state in the FirmID field.
 */
#include "ledger/FirmLookup.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "store/RowRef.h"

namespace {

// The first firm of the type and store with this FirmID.
std::optional<store::Record> firmRow(const TuData& data, FirmType type, const QString& storeId,
                                     const QString& firmId) {
    const std::vector<store::Record> rows = data.Firm.rowsHolding(
        QStringLiteral("FirmType;StoreID;FirmID"), {QString::number(type), storeId, firmId});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// Gives nothing only when there is no row; a row with an empty FirmShipperID gives an empty text.
std::optional<QString> shipperIdOf(const TuData& data, const std::optional<store::Record>& row) {
    if (!row)
        return std::nullopt;
    return store::RowRef(&data.Firm, &*row).text(u"FirmShipperID");
}

} // namespace

std::optional<store::Record> StoreRecordOf(const TuData& data, const QString& storeId) {
    // The store's record is the store record of its StoreID, whatever its FirmID says.
    const std::vector<store::Record> rows = data.Firm.rowsHolding(
        QStringLiteral("FirmType;StoreID"), {QString::number(StoreFirm), storeId});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<store::Record> StoreLicenceRecordIn(const TuData& data, const QString& storeId,
                                                  const QString& state) {
    return firmRow(data, LicenseFirm, storeId, state);
}

std::optional<QString> StoreLicenceIn(const TuData& data, const QString& storeId,
                                      const QString& state) {
    return shipperIdOf(data, StoreLicenceRecordIn(data, storeId, state));
}

std::optional<QString> StoreShipperId(const TuData& data, const QString& storeId) {
    return shipperIdOf(data, StoreRecordOf(data, storeId));
}

std::optional<TaxPayerFirm> WholesaleCustomer(const TuData& data, const QString& storeId,
                                              const QString& firmId) {
    const std::optional<store::Record> row = firmRow(data, WholesaleFirm, storeId, firmId);
    if (!row)
        return std::nullopt;
    // The reference reads out of the local `row`, so the texts are taken here, while that record
    // still exists.
    const store::RowRef firm(&data.Firm, &*row);
    return TaxPayerFirm{TaxPayerFirm::Lookup::Found, firm.text(u"FirmName"),
                        firm.text(u"FirmAddress"),   firm.text(u"FirmCity"),
                        firm.text(u"FirmState"),     firm.text(u"FirmZipCode")};
}
