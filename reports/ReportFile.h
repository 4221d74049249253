#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

// Report files (".txt", ".csv") are single-byte text: ISO-8859-1, a character outside it
// written as "?", and a carriage return and line feed after every line, the last included.

// What ends every line of a report file.
inline constexpr char reportFileLineEnd[] = "\r\n";
inline constexpr qsizetype reportFileLineEndLength = sizeof reportFileLineEnd - 1;

// One line written straight onto the end of a report file's bytes, as AppendReportFileLine()
// writes the line's text: made of the same calls as a TextLine, it counts its length in the
// same UTF-16 units, and end() writes the line end.
class ReportFileLine {
public:
    explicit ReportFileLine(QByteArray& bytes) : m_bytes(bytes) {}
    void append(char16_t c) {
        if (c < 0x100) {
            *room(1) = char(c);
            ++m_units;
            return;
        }
        append(QStringView(&c, 1));
    }
    void appendBlanks(qsizetype count) {
        std::fill_n(room(count), count, ' ');
        m_units += count;
    }
    void append(QStringView text);
    // Stored UTF-8 text; plain ASCII, which every number field holds, is copied directly.
    void appendUtf8(QByteArrayView utf8);
    qsizetype size() const { return m_units; }
    void end();

private:
    // Room for count more bytes in the buffer, which goes onto the file's bytes when full.
    char* room(qsizetype count) {
        if (m_used + count > capacity)
            return roomAfterFlush(count);
        char* at = m_buffer + m_used;
        m_used += count;
        return at;
    }
    char* roomAfterFlush(qsizetype count);

    static constexpr qsizetype capacity = 256;
    QByteArray& m_bytes;
    qsizetype m_units = 0;
    char m_buffer[capacity];
    qsizetype m_used = 0;
};

// The bytes of a report file of these lines.
QByteArray ReportFileBytes(const QStringList& lines);
// Appends one line of a report file to its bytes.
void AppendReportFileLine(QByteArray& bytes, QStringView line);

// Writes the lines as a report file, replacing a file of that name only once the new one is
// complete and on the disk. Throws store::Error with the file system's reason when it cannot
// be written; the earlier file is then unchanged.
void WriteReportFile(const QString& path, const QStringList& lines);
void WriteReportFileBytes(const QString& path, const QByteArray& bytes);

// The longest line a report file may hold. Record lines are at most 175 characters and
// comma-separated lines a few hundred; a longer line means the file is not a report.
inline constexpr qsizetype reportFileMaxLineLength = 4096;

// The lines of a report file, one at a time, as the readers of report files take them.
class ReportLines {
public:
    virtual ~ReportLines() = default;
    // The next line; false when there is none left.
    virtual bool next(QString& line) = 0;
};

// The lines of a report file read from the disk as they are asked for, so that a file is never
// held whole: its bytes are read in blocks, each line taken as ISO-8859-1 text (line ends CR
// LF, LF or CR; a final line end makes no empty line; a UTF-8 byte-order mark at the start is
// dropped). Throws store::Error with the file system's reason when the file cannot be opened
// or read, and as soon as a line grows longer than reportFileMaxLineLength, naming the line,
// so that a file of another kind is refused without being read whole.
class ReportFileLines : public ReportLines {
public:
    explicit ReportFileLines(const QString& path);
    // The lines of a report file's bytes already in memory, named by name in messages.
    ReportFileLines(const QByteArray& bytes, const QString& name);
    bool next(QString& line) override;

private:
    bool fillBlock();

    QString m_path;
    std::unique_ptr<QIODevice> m_file;
    QByteArray m_block;
    qsizetype m_at = 0;
    qsizetype m_filled = 0;
    QByteArray m_line;
    qsizetype m_lineNumber = 0;
    bool m_afterCarriageReturn = false;
};

// Lines already in memory (a test's, a fuzzer's).
class ReportLineList : public ReportLines {
public:
    explicit ReportLineList(const QStringList& lines) : m_lines(lines) {}
    bool next(QString& line) override;

private:
    const QStringList& m_lines;
    qsizetype m_at = 0;
};

// Every line of a report file (ReportFileLines) in a list.
QStringList ReadReportFileLines(const QString& path);
// Every line of a report file's bytes, read as ReportFileLines reads a file.
QStringList ReportFileBytesLines(const QByteArray& bytes);
