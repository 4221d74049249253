#include "rules/NumberText.h"

#include "store/Error.h"

#include <array>
#include <limits>

namespace {

bool isBlank(QChar c) {
    // Only codes up to 32 count, so a no-break space (160) stays in the text.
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
    // An empty text or a lone sign has no digits and is refused.
    if (i == text.size())
        return false;
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        // The limit is one above the 32-bit maximum because the sign is not applied yet:
        // "-2147483648" must pass. Stopping here also keeps the next multiplication by 10 well
        // inside 64 bits, however long the text is.
        if (result > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    result = negative ? -result : result;
    // Refuses the one value the loop let through for the negative case, a positive 2147483648. The
    // caller's value is written only after this, so a failed read leaves it untouched.
    if (result > std::numeric_limits<qint32>::max())
        return false;
    *value = result;
    return true;
}

// The text without its blanks and control characters at either end, where it lies.
QStringView trimmedView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The text before the point of the trimmed text; "0" when that is empty.
QStringView wholePartOfGrade(QStringView text) {
    const QStringView part = trimmedView(text);
    const QStringView whole = part.left(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.'));
    return whole.isEmpty() ? QStringView(u"0") : whole;
}

} // namespace

QString TrimmedText(QStringView text) {
    return trimmedView(text).toString();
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
        // Passing the whole part through a number drops its leading zeros and plus sign: "+007.5"
        // with one decimal becomes "75" before filling.
        if (!readWholeNumber(whole, &number))
            throw store::Error(QStringLiteral("'%1' is not a valid integer value").arg(whole));
        QString fraction = value.mid(point + 1);
        if (fraction.size() > decimals)
            fraction.truncate(qMax(decimals, 0));
        while (fraction.size() < decimals)
            fraction.append(u'0');
        result = QString::number(number) + fraction;
    } else {
        // Without a point only the zeros of the decimals are added, with no check of the text:
        // "25" with 3 decimals gives "25000".
        result = value;
        for (int i = 0; i < decimals; ++i)
            result.append(u'0');
    }
    if (result.size() < width)
        result.prepend(QString(width - result.size(), u'0'));
    return result;
}

QString LargestAmount(int width, int decimals) {
    // With no room left for whole digits the text still starts with "0": width 3 and 3 decimals
    // give "0.999".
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
    // Read in place, without a copy of the text: every import asks this of many values.
    const QStringView given = trimmedView(text);
    const QStringView value = given.isEmpty() ? QStringView(u"0") : given;
    const qsizetype point = value.indexOf(u'.');
    QStringView whole = value.left(point < 0 ? value.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : value.mid(point + 1);
    if (whole.size() + fraction.size() == 0 || !AllDigits(whole) || !AllDigits(fraction))
        throw store::Error(QStringLiteral("\"%1\" is not a number").arg(given));
    for (qsizetype i = decimals; i < fraction.size(); ++i) {
        if (fraction[i] != u'0')
            throw store::Error(decimals == 0
                                   ? QStringLiteral("\"%1\" is not a whole number").arg(given)
                                   : QStringLiteral("\"%1\" has more than %2 %3")
                                         .arg(given)
                                         .arg(decimals)
                                         .arg(decimals == 1 ? u"decimal" : u"decimals"));
    }
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    // The digits are the whole part, the decimals kept and zeros for those not written; the
    // leading zeros left are those of a whole part of 0.
    const QStringView kept = fraction.left(decimals);
    qsizetype leading = 0; // zeros at the start of the kept decimals, when the whole part is 0
    if (whole.isEmpty()) {
        while (leading < kept.size() && kept[leading] == u'0')
            ++leading;
    }
    const qsizetype digits =
        whole.isEmpty() && leading == kept.size() ? 0 : whole.size() + decimals - leading;
    if (qMax<qsizetype>(digits, 1) > width)
        throw store::Error(
            QStringLiteral("\"%1\" is more than %2").arg(given, LargestAmount(width, decimals)));
    if (sign == AmountSign::Positive && digits == 0)
        throw store::Error(QStringLiteral("\"%1\" is not above 0").arg(given));
    if (digits == 0) {
        // Most amounts of a sale are zero or not given: one text of zeros per width serves them.
        static const std::array<QString, 33> zeros = [] {
            std::array<QString, 33> texts;
            for (int w = 0; w < int(texts.size()); ++w)
                texts[size_t(w)] = QString(qMax(w, 1), u'0');
            return texts;
        }();
        if (width < int(zeros.size()))
            return zeros[size_t(width)];
    }
    QString result(qMax<qsizetype>(width, 1), u'0');
    QChar* fractionStart = result.data() + result.size() - decimals;
    QChar* wholeStart = fractionStart - whole.size();
    for (qsizetype i = 0; i < whole.size(); ++i)
        wholeStart[i] = whole[i];
    for (qsizetype i = 0; i < kept.size(); ++i)
        fractionStart[i] = kept[i];
    return result;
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
    // A text that cannot be read ends the same way as a real zero, so callers cannot tell the two
    // apart.
    if (!readWholeNumber(text.trimmed(), &number) || number == 0)
        return QStringLiteral("0");
    if (decimals <= 0)
        return QString::number(number);
    // The power of ten must fit 64 bits, which holds for up to 18 decimals.
    qint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const qint64 magnitude = number < 0 ? -number : number;
    // The sign is kept apart because the division would lose it: -5 with 2 decimals has the whole
    // part 0 and must still give "-0.05". The remainder is filled to the number of decimals for
    // the same example, else it would read "-0.5".
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(magnitude / divisor) + u'.' +
           QStringLiteral("%1").arg(magnitude % divisor, decimals, 10, QLatin1Char('0'));
}

QString GradeText(QStringView n, QStringView p, QStringView k) {
    const QStringView parts[] = {wholePartOfGrade(n), wholePartOfGrade(p), wholePartOfGrade(k)};
    QString grade;
    grade.reserve(parts[0].size() + parts[1].size() + parts[2].size() + 2);
    grade.append(parts[0]).append(u'-').append(parts[1]).append(u'-').append(parts[2]);
    return grade;
}
