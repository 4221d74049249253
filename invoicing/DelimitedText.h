#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The text of a delimited export, as invoicing and accounting systems write one: values
// separated by commas, semicolons or tabs, a value in double quotes when it holds the
// separator, a quote (written twice) or a line break; UTF-8 (with or without its byte-order
// mark) or Windows-1252; lines ending in CR LF, LF or CR.

enum class TextEncoding { Utf8, Windows1252 };

// "UTF-8", "Windows-1252"
QString EncodingName(TextEncoding encoding);
// The encoding named ("utf-8", "UTF8", "windows-1252", "cp1252", letter case ignored); nothing
// for another name.
std::optional<TextEncoding> EncodingNamed(const QString& name);

// UTF-8 when the bytes are valid UTF-8, else Windows-1252 (which every byte is).
TextEncoding GuessEncoding(QByteArrayView bytes);

// The separator of a first line: whichever of tab, semicolon and comma occurs most often
// outside double quotes; a comma when none does (a file of one column).
QChar GuessDelimiter(QStringView line);

// A record of the file: its values in order, and the number of the line it starts on,
// counted from 1 (a quoted line break makes a record span several lines).
struct DelimitedRecord {
    int line = 0;
    QStringList values;
};

// Reads the records of a file held whole in memory. Blank lines are passed over. A value in
// quotes keeps what is inside them, blanks included; blanks around an unquoted value are
// left out.
class DelimitedText {
public:
    // Throws store::Error naming the file when it cannot be read or is larger than
    // maximumBytes.
    static constexpr qint64 maximumBytes = qint64(512) << 20;
    static DelimitedText fromFile(const QString& path);
    explicit DelimitedText(QByteArray bytes);

    qsizetype size() const { return m_bytes.size(); }

    // The encoding and separator, guessed from the text until they are set.
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }
    QChar delimiter() const { return m_delimiter; }
    void setDelimiter(QChar delimiter) { m_delimiter = delimiter; }
    // What the text itself suggests, whatever was set since.
    TextEncoding guessedEncoding() const { return m_guessedEncoding; }
    QChar guessedDelimiter() const { return m_guessedDelimiter; }

    // The first lines of the text as they are written, in its encoding, for a dealer to look at.
    QStringList firstLines(int count) const;

    // The next record; false at the end of the text. Throws store::Error naming the line
    // when a quote opened there is never closed.
    bool next(DelimitedRecord& record);
    // Back to the first record.
    void rewind();

private:
    QString decoded(qsizetype from, qsizetype to) const;

    QByteArray m_bytes;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QChar m_delimiter = u',';
    TextEncoding m_guessedEncoding = TextEncoding::Utf8;
    QChar m_guessedDelimiter = u',';
    qsizetype m_start = 0; // after the byte-order mark
    qsizetype m_at = 0;
    int m_line = 1;
    QByteArray m_value; // the value being read, when it is quoted
};
