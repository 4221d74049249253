/*
 * Turns lines into the single bytes of a report file and such bytes back into lines. On the way
 * out, writeLatin1 converts the characters both for whole lists and for the piecewise
 * ReportFileLine, and store::files::replaceFile puts the bytes on the disk. On the way in,
 * ReportFileLines takes blocks from fillBlock and cuts them into lines in next, keeping its
 * position and carriage-return state between calls.
 */
#include "reports/ReportFile.h"

#include "store/Error.h"
#include "store/FileReplace.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>

namespace {

// Writes the text's characters as single bytes from out on; gives the end.
char* writeLatin1(QStringView text, char* out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 256) {
            *out++ = char(c.unicode());
        } else {
            *out++ = '?';
            // One character outside the BMP is two UTF-16 units but one "?".
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return out;
}

} // namespace

void AppendReportFileLine(QByteArray& bytes, QStringView line) {
    const qsizetype at = bytes.size();
    // Room for one byte per UTF-16 unit is the most a line can need; a surrogate pair written as
    // one "?" leaves a byte over, which the truncate below cuts off.
    bytes.resize(at + line.size() + reportFileLineEndLength);
    char* out = writeLatin1(line, bytes.data() + at);
    out = std::copy_n(reportFileLineEnd, reportFileLineEndLength, out);
    bytes.truncate(out - bytes.constData());
}

// Flushes the buffer first, so that bytes stay in the order they were appended. More than capacity
// goes straight into m_bytes; anything else fits the emptied buffer, so room does not come back
// here.
char* ReportFileLine::roomAfterFlush(qsizetype count) {
    m_bytes.append(m_buffer, m_used);
    m_used = 0;
    if (count > capacity) {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + count);
        return m_bytes.data() + at;
    }
    return room(count);
}

void ReportFileLine::append(QStringView text) {
    char* at = room(text.size());
    const qsizetype unused = text.size() - (writeLatin1(text, at) - at);
    // What was taken for a character outside the BMP beyond its one "?" is given back.
    if (at >= m_buffer && at < m_buffer + capacity)
        m_used -= unused;
    else
        m_bytes.chop(unused);
    m_units += text.size();
}

void ReportFileLine::appendUtf8(QByteArrayView utf8) {
    for (char c : utf8) {
        if (uchar(c) >= 0x80) {
            // One byte of 0x80 or above sends the whole text through append, which counts the
            // units itself: "é" is two bytes of UTF-8 but one unit and one byte in the file.
            append(QString::fromUtf8(utf8));
            return;
        }
    }
    std::copy_n(utf8.data(), utf8.size(), room(utf8.size()));
    m_units += utf8.size();
}

// Until this call the tail of the line may sit only in m_buffer, so a line is complete only after
// it. The line end is not counted in size().
void ReportFileLine::end() {
    std::copy_n(reportFileLineEnd, reportFileLineEndLength, room(reportFileLineEndLength));
    m_bytes.append(m_buffer, m_used);
    m_used = 0;
}

QByteArray ReportFileBytes(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + reportFileLineEndLength;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines)
        AppendReportFileLine(bytes, line);
    return bytes;
}

void WriteReportFile(const QString& path, const QStringList& lines) {
    WriteReportFileBytes(path, ReportFileBytes(lines));
}

void WriteReportFileBytes(const QString& path, const QByteArray& bytes) {
    store::files::replaceFile(path, bytes);
}

ReportFileLines::ReportFileLines(const QString& path)
    : m_path(path), m_file(std::make_unique<QFile>(path)), m_block(64 * 1024, Qt::Uninitialized) {
    if (!m_file->open(QIODevice::ReadOnly))
        throw store::Error(
            QStringLiteral("Cannot read \"%1\": %2").arg(m_path, m_file->errorString()));
}

ReportFileLines::ReportFileLines(const QByteArray& bytes, const QString& name)
    : m_path(name), m_file(std::make_unique<QBuffer>()), m_block(64 * 1024, Qt::Uninitialized) {
    static_cast<QBuffer&>(*m_file).setData(bytes);
    m_file->open(QIODevice::ReadOnly);
}

// Overwrites the block, so it may run only once every byte of it is used. A read of 0 bytes is the
// end of the data.
bool ReportFileLines::fillBlock() {
    const qint64 read = m_file->read(m_block.data(), m_block.size());
    if (read < 0)
        throw store::Error(
            QStringLiteral("Cannot read \"%1\": %2").arg(m_path, m_file->errorString()));
    m_at = 0;
    m_filled = read;
    return read > 0;
}

bool ReportFileLines::next(QString& line) {
    m_line.truncate(0);
    for (;;) {
        if (m_at == m_filled && !fillBlock()) {
            if (m_line.isEmpty())
                return false;
            break;
        }
        const char c = m_block[m_at++];
        // The line feed of a CR LF pair is skipped on the call after the one that ended the line,
        // so the pair may straddle two blocks: "a\r\n\nb" gives "a", "" and "b".
        if (c == '\n' && m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            continue;
        }
        m_afterCarriageReturn = c == '\r';
        if (c == '\r' || c == '\n')
            break;
        // A line of exactly the limit still passes. m_lineNumber counts finished lines, hence the
        // 1 added in the message.
        if (m_line.size() == reportFileMaxLineLength)
            throw store::Error(QStringLiteral("Line %1 of \"%2\" is longer than %3 characters: "
                                              "it is not a line of a report file.")
                                   .arg(QString::number(m_lineNumber + 1), m_path,
                                        QString::number(reportFileMaxLineLength)));
        m_line.append(c);
    }
    // A spreadsheet may save a UTF-8 byte-order mark before the first line.
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    if (m_lineNumber++ == 0 && m_line.startsWith(byteOrderMark))
        m_line.remove(0, byteOrderMark.size());
    line = QString::fromLatin1(m_line);
    return true;
}

// m_lines is a reference, so the caller's list must outlive this reader.
bool ReportLineList::next(QString& line) {
    if (m_at == m_lines.size())
        return false;
    line = m_lines[m_at++];
    return true;
}

namespace {

QStringList allLines(ReportLines& file) {
    QStringList lines;
    QString line;
    while (file.next(line))
        lines.append(line);
    return lines;
}

} // namespace

QStringList ReadReportFileLines(const QString& path) {
    ReportFileLines file(path);
    return allLines(file);
}

QStringList ReportFileBytesLines(const QByteArray& bytes) {
    ReportFileLines file(bytes, QStringLiteral("the report file"));
    return allLines(file);
}
