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
    ZipPlace place{zips.text(u"ZIP"), zips.text(u"CITY"), zips.text(u"CountyKey"),
                   zips.text(u"ST")};
    SelectState(data.cStates, place.state);
    return place;
}
