/*
 * Checks typed shipper IDs and zero-fills them to six digits; ShipperIdOfTyped reports a refusal
 * as an empty optional, CheckedShipperID by throwing.
 */
#include "rules/ShipperId.h"

#include "rules/NumberText.h"
#include "store/Error.h"

bool IsShipperId(QStringView text) {
    return text.size() == 6 && AllDigits(text);
}

std::optional<QString> ShipperIdOfTyped(const QString& typed) {
    const QString text = typed.trimmed();
    // rightJustified pads but does not shorten, so this length limit is what guarantees six
    // digits.
    if (text.isEmpty() || text.size() > 6 || !AllDigits(text))
        return std::nullopt;
    return text.rightJustified(6, QLatin1Char('0'));
}

QString CheckedShipperID(QStringView text) {
    const QString id = TrimmedText(text);
    if (id.isEmpty() || id.size() > 6 || !AllDigits(id))
        throw store::Error(QStringLiteral("Shipper ID: \"%1\" is not 1 to 6 digits").arg(id));
    return id.rightJustified(6, u'0');
}

QString CheckedSetupShipperID(QStringView text) {
    return IsBlankText(text) ? QString() : CheckedShipperID(text);
}
