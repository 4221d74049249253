#include "rules/ShipperId.h"

namespace {

bool allDigits(QStringView text) {
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool IsShipperId(QStringView text) {
    return text.size() == 6 && allDigits(text);
}

std::optional<QString> ShipperIdOfTyped(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.size() > 6 || !allDigits(text))
        return std::nullopt;
    return text.rightJustified(6, QLatin1Char('0'));
}
