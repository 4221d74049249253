/*
 * Converts between typed values and the bytes a field is stored as, where empty bytes stand for
 * null in every type. The from functions check a value against the field's type, range or length
 * and throw store::Error rather than alter it to fit, apart from rounding to whole numbers. The to
 * functions read the bytes back, giving zero, false or an empty result for null. Numbers are
 * stored with a decimal point whatever the locale, which matters only when typed text is parsed.
 */
#include "store/FieldValue.h"

#include "store/Error.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace store::value {
namespace {

QString trimmed(QStringView text) {
    return text.trimmed().toString();
}

Error notInteger(const QString& text) {
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

Error notNumber(const QString& text) {
    return Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

Error notBoolean(const QString& text) {
    return Error(QStringLiteral("'%1' is not a valid Boolean value").arg(text));
}

QByteArray checkedInteger(const FieldDef& field, qint64 value) {
    // The value arrives as 64 bits so that it can be compared before it is narrowed: 40000 is
    // refused for an Int16 field, whose limit is 32767, and gives "40000" for an Int32 field.
    const qint64 low = field.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                      : std::numeric_limits<qint32>::min();
    const qint64 high = field.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                       : std::numeric_limits<qint32>::max();
    if (value < low || value > high)
        throw Error(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range "
                                   "is %3 to %4")
                        .arg(value)
                        .arg(field.name)
                        .arg(low)
                        .arg(high));
    return QByteArray::number(value);
}

// A text longer than its field is refused, never cut: a cut value would be stored as if it
// were the one given.
QByteArray limitText(const FieldDef& field, const QString& text) {
    // A size of 0 means no limit. The length is counted in QString characters before the
    // conversion to UTF-8, so "é" counts as one although it takes two bytes.
    if (field.size > 0 && text.size() > field.size)
        throw Error(QStringLiteral("'%1' is longer than the %2 characters of field '%3'")
                        .arg(text)
                        .arg(field.size)
                        .arg(field.name));
    return text.toUtf8();
}

} // namespace

std::optional<qint64> parseInteger(QStringView text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars does not accept a plus sign, so it is stepped over: "+12" gives 12, and "+" alone
    // leaves nothing to read and gives no value.
    if (begin != end && *begin == '+')
        ++begin;
    qint64 result = 0;
    if (begin == end)
        return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, result);
    // The whole text must be used up: "12a" stops at the "a" and is refused, as is a number beyond
    // 64 bits.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return result;
}

std::optional<double> parseNumber(QStringView text) {
    const QString t = trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    const QByteArray bytes = t.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+')
        ++begin;
    double result = 0;
    // The form with a decimal point is tried first, so stored numbers read the same under every
    // locale. It also means that "1.234" is 1.234 even where the point groups digits. from_chars
    // accepts "inf" and "nan", hence the test for a finite result.
    auto [ptr, ec] = std::from_chars(begin, end, result, std::chars_format::general);
    if (ec == std::errc() && ptr == end && std::isfinite(result))
        return result;
    bool ok = false;
    // Only a text that failed above gets here: under a German locale "12,5" stops at the comma
    // there and is read as 12.5 here.
    result = QLocale().toDouble(t, &ok);
    if (ok && std::isfinite(result))
        return result;
    return std::nullopt;
}

QByteArray formatNumber(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 is stored as "0.1" and repeated saving does not change it.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? QByteArray(buffer, ptr - buffer) : QByteArray("0");
}

// Blank input clears a numeric or Boolean field, while a text field keeps its blanks as given.
// Integers are parsed strictly: "2.5" throws for an Int32 field and is not rounded, unlike the
// double 2.5 given to fromNumber.
QByteArray fromText(const FieldDef& field, const QString& text) {
    switch (field.type) {
    case FieldType::Text:
        return limitText(field, text);
    case FieldType::Int16:
    case FieldType::Int32: {
        if (text.trimmed().isEmpty())
            return {};
        const auto v = parseInteger(text);
        if (!v)
            throw notInteger(text);
        return checkedInteger(field, *v);
    }
    case FieldType::Float: {
        if (text.trimmed().isEmpty())
            return {};
        const auto v = parseNumber(text);
        if (!v)
            throw notNumber(text);
        return formatNumber(*v);
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return "1";
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return "0";
        throw notBoolean(text);
    }
    }
    return {};
}

QByteArray fromInteger(const FieldDef& field, qint64 value) {
    switch (field.type) {
    case FieldType::Text:
        return limitText(field, QString::number(value));
    case FieldType::Int16:
    case FieldType::Int32:
        return checkedInteger(field, value);
    case FieldType::Float:
        return formatNumber(double(value));
    case FieldType::Boolean:
        return value != 0 ? "1" : "0";
    }
    return {};
}

QByteArray fromNumber(const FieldDef& field, double value) {
    // The test also catches NaN, and it stands before the switch so that no field type stores
    // either.
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Field '%1' cannot hold an infinite number").arg(field.name));
    switch (field.type) {
    case FieldType::Text:
        return limitText(field, QString::fromLatin1(formatNumber(value)));
    case FieldType::Int16:
    case FieldType::Int32:
        // llround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The range is
        // checked after rounding.
        return checkedInteger(field, qint64(std::llround(value)));
    case FieldType::Float:
        return formatNumber(value);
    case FieldType::Boolean:
        return value != 0 ? "1" : "0";
    }
    return {};
}

QByteArray fromBoolean(const FieldDef& field, bool value) {
    switch (field.type) {
    case FieldType::Text:
        // The words obey the field's length too: a text field of 4 characters takes "True" but
        // throws for "False".
        return limitText(field, value ? QStringLiteral("True") : QStringLiteral("False"));
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Float:
    case FieldType::Boolean:
        return value ? "1" : "0";
    }
    return {};
}

QByteArray fromVariant(const FieldDef& field, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // The type held by the variant picks the conversion, so a bool given to a text field becomes
    // "True" by fromBoolean. Types not listed go through their text and must parse as typed input
    // would.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return fromBoolean(field, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return fromInteger(field, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromNumber(field, value.toDouble());
    default:
        return fromText(field, value.toString());
    }
}

QString toText(const FieldDef& field, QByteArrayView raw) {
    if (field.type == FieldType::Boolean) {
        // A null Boolean shows as empty text, which keeps it apart from a stored False.
        if (raw.isEmpty())
            return {};
        return raw == "1" ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString::fromUtf8(raw);
}

qint64 toInteger(const FieldDef& field, QByteArrayView raw) {
    if (raw.isEmpty())
        return 0;
    const QString text = QString::fromUtf8(raw);
    // A float field is rounded, so "2.5" gives 3; a text field holding "2.5" goes to parseInteger
    // and throws.
    if (field.type == FieldType::Float)
        return std::llround(toNumber(field, raw));
    const auto v = parseInteger(text);
    if (!v)
        throw notInteger(text);
    return *v;
}

double toNumber(const FieldDef&, QByteArrayView raw) {
    // Only a value without bytes counts as zero. A text field holding blanks fails to parse and
    // throws.
    if (raw.isEmpty())
        return 0;
    const QString text = QString::fromUtf8(raw);
    const auto v = parseNumber(text);
    if (!v)
        throw notNumber(text);
    return *v;
}

bool toBoolean(const FieldDef& field, QByteArrayView raw) {
    if (raw.isEmpty())
        return false;
    switch (field.type) {
    case FieldType::Text:
        // A temporary Boolean field lends its parsing rules to the text: "TRUE" and "1" are true,
        // blanks are false and "yes" throws.
        return fromText({field.name, FieldType::Boolean, 0}, QString::fromUtf8(raw)) == "1";
    case FieldType::Float:
        // Compared as a number, because "0.0" is zero too but differs from the text "0".
        return toNumber(field, raw) != 0;
    default:
        return raw != "0";
    }
}

QVariant toVariant(const FieldDef& field, QByteArrayView raw) {
    // Null becomes an invalid variant, which fromVariant turns back into empty bytes. Text is left
    // out, so an empty text stays a string.
    if (raw.isEmpty() && field.type != FieldType::Text)
        return {};
    switch (field.type) {
    case FieldType::Text:
        return QString::fromUtf8(raw);
    case FieldType::Int16:
    case FieldType::Int32:
        return int(toInteger(field, raw));
    case FieldType::Float:
        return toNumber(field, raw);
    case FieldType::Boolean:
        return toBoolean(field, raw);
    }
    return {};
}

// Gives the bytes a stored value must have to equal the text, so "+07" searches an Int32 field as
// "7". Text skips the length limit, since a search text longer than the field is no error.
std::optional<QByteArray> searchKey(const FieldDef& field, const QString& text) {
    if (field.type == FieldType::Text)
        return text.toUtf8();
    try {
        return fromText(field, text);
    } catch (const Error&) {
        // A text that the field could not hold yields no key instead of an error, so "abc" can be
        // looked for in a numeric field without throwing.
        return std::nullopt;
    }
}

} // namespace store::value
