#include "rules/NumberText.h"

#include "store/Error.h"

#include <limits>

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 32;
}

// The whole number of a text of an optional sign and digits, within the range of a 32-bit
// integer; nothing else is accepted (not even a blank).
bool readWholeNumber(QStringView text, qint64* value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    result = negative ? -result : result;
    if (result > std::numeric_limits<qint32>::max())
        return false;
    *value = result;
    return true;
}

QString wholePartOfGrade(QStringView text) {
    QString part = TrimmedText(text);
    if (part.isEmpty())
        return QStringLiteral("0");
    if (part.startsWith(u'.'))
        part.prepend(u'0');
    const qsizetype point = part.indexOf(u'.');
    return point >= 0 ? part.left(point) : part;
}

} // namespace

QString TrimmedText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool IsBlankText(QStringView text) {
    for (QChar c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

QString ZeroFill(QStringView text, int width, int decimals) {
    QString value = TrimmedText(text);
    if (value.isEmpty())
        value = QStringLiteral("0");
    const qsizetype point = value.indexOf(u'.');
    QString result;
    if (point >= 0) {
        QString whole = value.left(point);
        if (whole.isEmpty())
            whole = QStringLiteral("0");
        qint64 number = 0;
        if (!readWholeNumber(whole, &number))
            throw store::Error(QStringLiteral("'%1' is not a valid integer value").arg(whole));
        QString fraction = value.mid(point + 1);
        if (fraction.size() > decimals)
            fraction.truncate(qMax(decimals, 0));
        while (fraction.size() < decimals)
            fraction.append(u'0');
        result = QString::number(number) + fraction;
    } else {
        result = value;
        for (int i = 0; i < decimals; ++i)
            result.append(u'0');
    }
    if (result.size() < width)
        result.prepend(QString(width - result.size(), u'0'));
    return result;
}

QString LargestAmount(int width, int decimals) {
    const int whole = qMax(width - decimals, 0);
    QString largest = whole > 0 ? QString(whole, u'9') : QStringLiteral("0");
    if (decimals > 0)
        largest += u'.' + QString(decimals, u'9');
    return largest;
}

QString ZeroFillChecked(QStringView text, int width, int decimals, AmountSign sign) {
    // Trimming takes control characters off the ends; a NUL is no blank anywhere.
    if (text.contains(QChar(u'\0')))
        throw store::Error(QStringLiteral("\"%1\" is not a number: it holds a NUL character")
                               .arg(text.toString().replace(QChar(u'\0'), QStringLiteral("\\0"))));
    const QString given = TrimmedText(text);
    const QString value = given.isEmpty() ? QStringLiteral("0") : given;
    const qsizetype point = value.indexOf(u'.');
    QStringView whole = QStringView(value).left(point < 0 ? value.size() : point);
    QStringView fraction = point < 0 ? QStringView() : QStringView(value).mid(point + 1);
    const auto digitsOnly = [](QStringView part) {
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    };
    if (whole.size() + fraction.size() == 0 || !digitsOnly(whole) || !digitsOnly(fraction))
        throw store::Error(QStringLiteral("\"%1\" is not a number").arg(given));
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.isEmpty())
        whole = u"0";
    for (qsizetype i = decimals; i < fraction.size(); ++i) {
        if (fraction[i] != u'0')
            throw store::Error(
                decimals == 0
                    ? QStringLiteral("\"%1\" is not a whole number").arg(given)
                    : QStringLiteral("\"%1\" has more than %2 decimals").arg(given).arg(decimals));
    }
    QString digits = whole.toString() + fraction.left(decimals).toString();
    while (digits.size() < whole.size() + decimals)
        digits.append(u'0');
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits.size() > width)
        throw store::Error(
            QStringLiteral("\"%1\" is more than %2").arg(given, LargestAmount(width, decimals)));
    if (sign == AmountSign::Positive && digits == u"0")
        throw store::Error(QStringLiteral("\"%1\" is not above 0").arg(given));
    return digits.rightJustified(width, u'0');
}

QString PadText(QStringView text, int width) {
    if (width <= 0)
        return {};
    QString result = TrimmedText(text);
    if (result.size() > width)
        result.truncate(width);
    if (result.size() < width)
        result.append(QString(width - result.size(), u' '));
    return result;
}

QString ImpliedToDecimal(QStringView text, int decimals) {
    qint64 number = 0;
    if (!readWholeNumber(text.trimmed(), &number) || number == 0)
        return QStringLiteral("0");
    if (decimals <= 0)
        return QString::number(number);
    qint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const qint64 magnitude = number < 0 ? -number : number;
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(magnitude / divisor) + u'.' +
           QStringLiteral("%1").arg(magnitude % divisor, decimals, 10, QLatin1Char('0'));
}

QString GradeText(QStringView n, QStringView p, QStringView k) {
    return wholePartOfGrade(n) + u'-' + wholePartOfGrade(p) + u'-' + wholePartOfGrade(k);
}
