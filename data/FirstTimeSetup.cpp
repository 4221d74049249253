#include "data/FirstTimeSetup.h"

#include "data/TuData.h"

void SetUpFirstStore(TuData& data, const QString& zipCode, const QString& shipperID,
                     const QString& countyKey) {
    store::Table& zips = data.ZipCodes;
    if (!zips.active())
        zips.open();
    const QString stateID = countyKey.left(2);
    const QString county = countyKey.mid(2, 3);
    const QString shipper = shipperID.rightJustified(6, QLatin1Char('0'));
    zips.locate(QStringLiteral("Zip"), zipCode);
    const QString city = zips.text(u"City");

    FirmRoutines& firms = data.firms;
    firms.SelectState(stateID);
    firms.AddStore(zipCode);
    firms.AddLicenseFirm(shipper);

    // The new store, found by its ID: a store made earlier on the firms page keeps its data.
    firms.FilterFirms(StoreFirm);
    store::Table& firm = data.Firm;
    if (firm.locate(QStringLiteral("StoreID"), firms.CurrentStoreID)) {
        firm.edit();
        firm.field(u"FirmCity").setText(city);
        firm.field(u"FirmState").setText(stateID);
        firm.field(u"FirmCounty").setText(county);
        firm.field(u"FirmShipperID").setText(shipper);
        firm.post();
    }

    // Adding the store and its licence moved the ZIP cursor.
    zips.locate(QStringLiteral("Zip"), zipCode);
}
