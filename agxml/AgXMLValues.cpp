/*
 * Converts values to the text forms that an AgXML report uses: implied-decimal numbers, product
 * codes, times and amounts. The functions keep no state and do not depend on the user's locale.
 */
#include "agxml/AgXMLValues.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

QString AgXMLDecimal(const QString& text, int decimals) {
    QString number = text.isEmpty() ? QStringLiteral("0") : text;
    // The point goes in before trimming, so blanks count as digit positions. With one decimal,
    // "100" becomes "10.0" and then "10", while "000" becomes "00.0", "00", an empty text and at
    // last "0".
    if (!text.isEmpty())
        number.insert(std::max<qsizetype>(0, number.size() - decimals), u'.');
    number = number.trimmed();
    const qsizetype point = number.indexOf(u'.');
    if (point >= 0) {
        const QStringView fraction = QStringView(number).mid(point + 1);
        if (std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
            number.truncate(point);
        qsizetype zeros = 0;
        while (zeros < number.size() && number[zeros] == u'0')
            ++zeros;
        number.remove(0, zeros);
    }
    return number.isEmpty() ? QStringLiteral("0") : number;
}

QString AgXMLProductCode(const QString& fertCode) {
    QString code = fertCode;
    for (int step = 0; step < 2; ++step) {
        if (code.size() >= 2 && code.startsWith(u'0'))
            code.remove(0, 1);
    }
    return code;
}

QString AgXMLDateTime(const QDateTime& dateTime) {
    QString text = QLocale::c().toString(dateTime, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    const int offset = dateTime.offsetFromUtc();
    if (offset == 0)
        return text + u'Z';
    // Taken without its sign, which is written separately: an offset of -16200 seconds is 270
    // minutes and gives "-04:30".
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString AgXMLNow() {
    return AgXMLDateTime(QDateTime::currentDateTime());
}

QString AgXMLNumber(double value) {
    // Zero has no logarithm to take the magnitude from, and infinity and NaN have no decimal text,
    // so all three give "0".
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 1234.5 has magnitude 3 and gets 11 decimals, 15 digits in all; 0.3 has magnitude -1 and gets
    // 15.
    const int decimals = std::max(0, 14 - magnitude);
    QString text = QString::number(value, 'f', decimals);
    // Zeros are cut only behind a point, so that "1000" stays whole.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}
