/*
 * Chooses the dealer's locale and writes plain numbers in it.
 */
#include "data/DealerLocale.h"

QLocale dealerLocale() {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString generalNumberText(double value) {
    QLocale locale = dealerLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Negative zero equals 0 too, so it shows no minus sign.
    if (value == 0)
        return QStringLiteral("0");
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}
