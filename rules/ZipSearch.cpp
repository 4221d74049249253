#include "rules/ZipSearch.h"

#include "data/TuData.h"
#include "rules/StateRules.h"

std::optional<ZipPlace> FindZipCode(TuData& data, const QString& typed) {
    store::Table& zips = data.ZipCodes;
    if (typed.isEmpty() || !zips.active())
        return std::nullopt;
    store::LocateOptions prefix;
    prefix.partialKey = true;
    if (!zips.locate(QStringLiteral("ZIP"), typed, prefix))
        return std::nullopt;
    ZipPlace place{zips.text(u"ZIP"), zips.text(u"CITY"), zips.text(u"CountyKey"), zips.text(u"ST"),
                   QString()}; // the county name is LookUpZipCode's
    SelectState(data.cStates, place.state);
    return place;
}

std::optional<ZipPlace> LookUpZipCode(TuData& data, const QString& zip) {
    const store::Table& zips = data.ZipCodes;
    if (zip.isEmpty() || !zips.active())
        return std::nullopt;
    const auto column = [&](const char* field) {
        return zips.lookup(QStringLiteral("ZIP"), zip, QString::fromLatin1(field));
    };
    ZipPlace place{column("ZIP"), column("CITY"), column("CountyKey"), column("ST"), {}};
    if (place.zip.isEmpty())
        return std::nullopt;
    if (!data.cCounties.active())
        data.cCounties.open();
    place.countyName = data.cCounties.lookup(QStringLiteral("COUNTYKEY"), place.countyKey,
                                             QStringLiteral("COUNTYNAME"));
    return place;
}

QString ZipCodeNotFound(const QString& zip) {
    return QStringLiteral("ZIP code %1 was not found").arg(zip);
}
