/*
 * Reads delimited text held in memory, one record per call, with the encoding guessed from all the
 * bytes and the separator from the first line. The constructor skips a byte order mark and makes
 * both guesses; next then moves a byte position and a line counter forward, and rewind sets both
 * back. Records are split on bytes and values decoded afterwards, which works because quotes, line
 * breaks and the guessed separators are single ASCII bytes that are not part of a longer UTF-8
 * character.
 */
#include "invoicing/DelimitedText.h"

#include "store/Error.h"

#include <QFile>
#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it leaves out
// stand for themselves.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives one UTF-16 unit, so the length is known beforehand: 0x80 takes entry 0, U+20AC,
// while 0xE9 lies outside the table's range and becomes U+00E9.
QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// The lead byte gives the number of bytes that follow and the top bits of the code, and each
// following byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by six plus 0x29 is
// 0xE9.
bool isUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Plain ASCII.
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned int code = 0;
        if ((*p & 0xE0) == 0xC0) {
            more = 1;
            code = *p & 0x1F;
        } else if ((*p & 0xF0) == 0xE0) {
            more = 2;
            code = *p & 0x0F;
        } else if ((*p & 0xF8) == 0xF0) {
            more = 3;
            code = *p & 0x07;
        } else {
            return false;
        }
        // The lead byte is counted in the remaining length, so a sequence cut off by the end of
        // the bytes is refused before it is read.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and codes beyond Unicode are not UTF-8.
        static constexpr unsigned int least[] = {0, 0x80, 0x800, 0x10000};
        // C0 AF, for instance, gives 0x2F, below the 0x80 that two bytes must reach.
        if (code < least[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        p += more + 1;
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

QString EncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8")
                                          : QStringLiteral("Windows-1252");
}

std::optional<TextEncoding> EncodingNamed(const QString& name) {
    // Case, hyphens and underscores do not matter: "UTF_8" and "utf-8" both become "utf8".
    const QString n = name.trimmed().toLower().remove(u'-').remove(u'_');
    if (n == u"utf8")
        return TextEncoding::Utf8;
    if (n == u"windows1252" || n == u"cp1252")
        return TextEncoding::Windows1252;
    return std::nullopt;
}

TextEncoding GuessEncoding(QByteArrayView bytes) {
    // Plain ASCII and empty text pass as UTF-8. A single invalid sequence turns the whole text to
    // Windows-1252, which has a character for every byte here.
    return isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// Separators within quotes are not counted, and a doubled quote flips the state twice, leaving it
// as it was. A tab wins ties, a semicolon must outnumber the commas, and a line with no separator
// gives a comma. In a;b;"1,5" two semicolons stand against no commas.
QChar GuessDelimiter(QStringView line) {
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\t')
            ++tabs;
        else if (c == u';')
            ++semicolons;
        else if (c == u',')
            ++commas;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas)
        return u'\t';
    if (semicolons > commas)
        return u';';
    return u',';
}

DelimitedText DelimitedText::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    // Checked before reading, so that a file over the limit is not loaded; the shift by 20 turns
    // bytes into megabytes for the message.
    if (file.size() > maximumBytes)
        throw store::Error(QStringLiteral("\"%1\" is larger than %2 MB; split the export.")
                               .arg(path)
                               .arg(maximumBytes >> 20));
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so only the error state tells a
    // shortened file from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return DelimitedText(std::move(bytes));
}

DelimitedText::DelimitedText(QByteArray bytes) : m_bytes(std::move(bytes)) {
    // The mark stays in the bytes but lies before m_start, which keeps it out of the first value,
    // also after a rewind.
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_start = 3;
    const QByteArrayView text = QByteArrayView(m_bytes).sliced(m_start);
    m_encoding = GuessEncoding(text);
    const qsizetype end = text.indexOf('\n');
    const QByteArrayView first = end < 0 ? text : text.first(end);
    m_delimiter = GuessDelimiter(m_encoding == TextEncoding::Utf8 ? QString::fromUtf8(first)
                                                                  : fromWindows1252(first));
    m_guessedEncoding = m_encoding;
    m_guessedDelimiter = m_delimiter;
    m_at = m_start;
}

// Cuts at every line break, even one within quotes, and keeps blank lines, so these lines are not
// records. The reading position is left alone.
QStringList DelimitedText::firstLines(int count) const {
    QStringList lines;
    qsizetype at = m_start;
    while (lines.size() < count && at < m_bytes.size()) {
        qsizetype end = at;
        while (end < m_bytes.size() && m_bytes[end] != '\n' && m_bytes[end] != '\r')
            ++end;
        lines.append(decoded(at, end));
        at = end +
             (end + 1 < m_bytes.size() && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

void DelimitedText::rewind() {
    m_at = m_start;
    m_line = 1;
}

QString DelimitedText::decoded(qsizetype from, qsizetype to) const {
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(from, to - from);
    return m_encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

bool DelimitedText::next(DelimitedRecord& record) {
    record.values.clear();
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const char delimiter = char(m_delimiter.unicode());
    // Blank lines are passed over.
    for (;;) {
        if (m_at >= size)
            return false;
        qsizetype at = m_at;
        // A tab that is the separator is not skipped as blank, so a line of two tabs in
        // tab-separated text is a record of three empty values.
        while (at < size && isBlank(data[at]) && data[at] != delimiter)
            ++at;
        if (at < size && (data[at] == '\n' || data[at] == '\r')) {
            m_at = at + (data[at] == '\r' && at + 1 < size && data[at + 1] == '\n' ? 2 : 1);
            ++m_line;
            continue;
        }
        // Blanks after the last line break make no record.
        if (at >= size)
            return false;
        break;
    }
    // Taken before the values are read, because line breaks within quotes move m_line on; the
    // record keeps the line it starts on.
    record.line = m_line;
    for (;;) {
        // A separator at the very end of the text leads here with nothing left, which adds an
        // empty last value: "a,b," gives three.
        qsizetype at = m_at;
        while (at < size && isBlank(data[at]) && data[at] != delimiter)
            ++at;
        qsizetype end;
        if (at < size && data[at] == '"') {
            // Quoted: up to the quote that is not doubled; what follows it up to the separator
            // is kept too, as the text of a lenient writer.
            const int opened = m_line;
            m_value.clear();
            ++at;
            for (;;) {
                const qsizetype quote = QByteArrayView(data + at, size - at).indexOf('"');
                if (quote < 0)
                    throw store::Error(
                        QStringLiteral("Line %1: the quote opened there is never closed")
                            .arg(opened));
                const QByteArrayView part(data + at, quote);
                // Line breaks within the quotes belong to the value but still count, so later
                // records and messages have the right line.
                m_line += int(part.count('\n'));
                m_value.append(part);
                at += quote + 1;
                // A quote right after a quote stands for one quote in the value. The field "2""
                // hose" new gives 2, a quote and hose with its leading blank, then the trimmed
                // rest, so the value is 2" hosenew.
                if (at < size && data[at] == '"') {
                    m_value.append('"');
                    ++at;
                    continue;
                }
                break;
            }
            end = at;
            while (end < size && data[end] != delimiter && data[end] != '\n' && data[end] != '\r')
                ++end;
            m_value.append(QByteArrayView(data + at, end - at).trimmed());
            record.values.append(m_encoding == TextEncoding::Utf8 ? QString::fromUtf8(m_value)
                                                                  : fromWindows1252(m_value));
        } else {
            end = at;
            while (end < size && data[end] != delimiter && data[end] != '\n' && data[end] != '\r')
                ++end;
            // Unquoted values lose the blanks at both ends, while blanks within quotes are kept.
            qsizetype last = end;
            while (last > at && isBlank(data[last - 1]))
                --last;
            record.values.append(decoded(at, last));
        }
        m_at = end;
        if (end < size && data[end] == delimiter) {
            ++m_at;
            continue;
        }
        // The end of the record: its line break, or the end of the text.
        if (end < size) {
            // A carriage return with its line feed is one break; stepping over only the first
            // would count the line twice.
            m_at = end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1);
            ++m_line;
        }
        return true;
    }
}
