#include "data/FirstTimeSetup.h"

#include "data/TuData.h"
#include "store/Table.h"
#include "store/TableScopes.h"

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
    store::Table& firm = data.Firm;
    const QString storeBefore = firms.CurrentStoreID;
    // The store and its licence reach the file complete, in one write, or not at all.
    const store::HeldWrites oneWrite(firm);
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

    firms.SelectState(stateID);
    firms.AddStore(zipCode);
    firms.AddLicenseFirm(shipper);

    // The new store, found by its ID: a store made earlier on the firms page keeps its data.
    firms.FilterFirms(StoreFirm);
    if (firm.locate(QStringLiteral("StoreID"), firms.CurrentStoreID)) {
        firm.edit();
        firm.field(u"FirmCity").setText(city);
        firm.field(u"FirmState").setText(stateID);
        firm.field(u"FirmCounty").setText(county);
        firm.field(u"FirmShipperID").setText(shipper);
        firm.post();
    }
    firm.saveToFile();
    unsaved.commit();
    storeBack.keep = true;

    // Adding the store and its licence moved the ZIP cursor.
    zips.locate(QStringLiteral("Zip"), zipCode);
}
