#pragma once

#include "invoicing/ProductMapping.h"
#include "invoicing/SalesMapping.h"

#include <QByteArray>
#include <QString>

// The export of a dealer's invoicing system that the tests of every front import: two
// invoices of Fayette County, Kentucky (ZIP code 40507), a custom blend and urea.
inline QByteArray SampleExport() {
    return "Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\r\n"
           "10231,2016-03-02,Smith Farms,40507,Custom blend,10,10,10,12.5,Bulk\r\n"
           "10232,2016-03-03,Jones Lawn,40507,Urea 46-0-0,46,0,0,0.5,Bag\r\n";
}

// The mapping that names its columns.
inline SalesMapping SampleMapping() {
    SalesMapping m;
    m[ExportColumn::Reference].heading = QStringLiteral("Invoice");
    m[ExportColumn::Date].heading = QStringLiteral("Date");
    m[ExportColumn::Zip].heading = QStringLiteral("ZIP");
    m[ExportColumn::Product].heading = QStringLiteral("Product");
    m[ExportColumn::N].heading = QStringLiteral("N");
    m[ExportColumn::P].heading = QStringLiteral("P");
    m[ExportColumn::K].heading = QStringLiteral("K");
    m[ExportColumn::Quantity].heading = QStringLiteral("Tons");
    m[ExportColumn::Container].heading = QStringLiteral("Container");
    return m;
}

// "Custom blend" (a mix, its grade from the line) and "Urea 46-0-0" in 50-pound bags.
inline void MapSampleProducts(ProductMapping& products) {
    MappedProduct blend;
    blend.product = QStringLiteral("Custom blend");
    blend.code = QStringLiteral("000");
    products.set(blend);
    MappedProduct urea;
    urea.product = QStringLiteral("Urea 46-0-0");
    urea.n = QStringLiteral("46");
    urea.p = QStringLiteral("0");
    urea.k = QStringLiteral("0");
    urea.container = 0;
    urea.pounds = QStringLiteral("50");
    products.set(urea);
}
