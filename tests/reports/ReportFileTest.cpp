/*
 * Checks both directions between lines of text and the bytes of a report file. Writing turns text
 * into Latin-1 with a carriage return and line feed after each line, either from a whole list or
 * piece by piece straight onto a byte array, and both ways must agree. Reading is tried on files
 * whose bytes the tests write themselves, to cover line ends, a byte order mark, block borders and
 * overlong lines. The file tests work in a temporary folder made for each test.
 */
#include "reports/ReportFile.h"

#include "rules/TextLine.h"
#include "store/Error.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReportFileBytes, AreLatinOneWithACarriageReturnAndLineFeedAfterEveryLine) {
    EXPECT_EQ(ReportFileBytes({QStringLiteral("AB"), QString(), QStringLiteral("C")}),
              QByteArray("AB\r\n\r\nC\r\n"));
    // No lines give no bytes at all, while an empty line among others still gives its line end.
    EXPECT_EQ(ReportFileBytes({}), QByteArray());
}

TEST(ReportFileBytes, WriteAQuestionMarkForACharacterOutsideLatinOne) {
    // The ü lies within Latin-1 and becomes the single byte FC. The last sign is two UTF-16 units
    // but gives one question mark, not two.
    EXPECT_EQ(ReportFileBytes({QStringLiteral("Müller € 🌾!")}), QByteArray("M\xFCller ? ?!\r\n"));
}

// A line written straight as bytes is the line its text makes, piece for piece, and counts
// its length as the text does.
TEST(ReportFileLine, WritesWhatTheSameTextLineWouldAndCountsAsItDoes) {
    const QString cutPair = QStringLiteral("ab🌾").left(3); // a high surrogate alone at the end
    TextLine text;
    // The array is not empty at the start, so the line has to append behind what is there, and its
    // size has to leave those 8 bytes out: 6 after the first piece, not 14.
    QByteArray bytes("before\r\n");
    ReportFileLine line(bytes);
    // Runs one write on both kinds of line and compares the sizes after each piece, so a
    // difference shows at the piece that caused it.
    const auto both = [&](auto write) {
        write(text);
        write(line);
        EXPECT_EQ(line.size(), text.size());
    };
    both([](auto& l) { l.appendUtf8("0S1001"); });
    both([](auto& l) { l.append(u' '); });
    both([](auto& l) { l.appendUtf8("M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x8C\xBE"); });
    both([&](auto& l) { l.append(cutPair); });
    both([](auto& l) { l.appendBlanks(3); });
    both([](auto& l) { l.appendUtf8(""); });
    // Longer than a line is kept before it goes onto the bytes.
    const QString longText = QString(300, QChar(0xE9)) + QStringLiteral("🌾");
    both([&](auto& l) { l.append(longText); });
    line.end();
    QByteArray expected("before\r\n");
    // The finished text goes through the ordinary path for whole lines, which gives the bytes the
    // piecewise line must match.
    AppendReportFileLine(expected, text.view());
    EXPECT_EQ(bytes, expected);
    // The same bytes spelled out by hand catch a mistake that both paths might share. The half
    // pair after ab gives one question mark, as the whole pair does.
    EXPECT_EQ(bytes, QByteArray("before\r\n0S1001 M\xFCller ? ?ab?   ") + QByteArray(300, '\xE9') +
                         QByteArray("?\r\n"));
}

class ReportFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(ReportFileTest, AWrittenFileReadsBackLineByLine) {
    const QStringList lines{QStringLiteral("Code,Units"), QStringLiteral("Müller,1,")};
    WriteReportFile(path("AL0116123456.csv"), lines);
    QFile file(path("AL0116123456.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Code,Units\r\nM\xFCller,1,\r\n"));
    // The line end after the last line closes it and does not start an empty third line.
    EXPECT_EQ(ReadReportFileLines(path("AL0116123456.csv")), lines);
}

TEST_F(ReportFileTest, WritingReplacesAnOlderFile) {
    WriteReportFile(path("a.txt"), {QStringLiteral("old"), QStringLiteral("lines")});
    // The second text is shorter than the first, so bytes left over from the older file would come
    // back as further text.
    WriteReportFile(path("a.txt"), {QStringLiteral("new")});
    EXPECT_EQ(ReadReportFileLines(path("a.txt")), QStringList{QStringLiteral("new")});
}

TEST_F(ReportFileTest, ReadingKnowsEveryKindOfLineEnd) {
    QFile file(path("mixed.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Holds each line end once between two words, then two in a row for an empty line, and a last
    // line without an end, which must still be given.
    file.write("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    file.close();
    EXPECT_EQ(ReadReportFileLines(path("mixed.txt")),
              QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                           QStringLiteral("four"), QString(), QStringLiteral("six")}));
}

TEST_F(ReportFileTest, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
    QFile file(path("spreadsheet.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The mark stands in a literal of its own because the C of Code would otherwise be read as a
    // further hexadecimal digit of the escape before it.
    file.write("\xEF\xBB\xBF"
               "Code,Units\r\n\xEF\xBB\xBFkept\r\n");
    file.close();
    EXPECT_EQ(ReadReportFileLines(path("spreadsheet.csv")),
              QStringList({QStringLiteral("Code,Units"), QString::fromLatin1("\xEF\xBB\xBFkept")}))
        << "only the mark at the start of the file is dropped";
}

TEST_F(ReportFileTest, ALineEndSplitBetweenTwoReadsEndsOneLine) {
    // The file is read in blocks of 64 KiB: the carriage return is the first block's last byte,
    // its line feed the second block's first.
    QByteArray bytes;
    QStringList expected;
    // Lines of 12 bytes fill the array to 65532, which is 5461 lines. That leaves 3 bytes for the
    // x line, so its carriage return has index 65535, the last of a block of 65536.
    while (bytes.size() + 12 <= 65532) {
        bytes += "0123456789\r\n";
        expected.append(QStringLiteral("0123456789"));
    }
    const qsizetype rest = 65535 - bytes.size();
    bytes += QByteArray(rest, 'x') + "\r\ntail\r\n";
    expected.append(QString(rest, u'x'));
    expected.append(QStringLiteral("tail"));
    ASSERT_EQ(bytes.indexOf("\r\ntail"), 65535);
    QFile file(path("blocks.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(ReadReportFileLines(path("blocks.txt")), expected);
}

TEST_F(ReportFileTest, LinesAreReadAsTheyAreAskedFor) {
    QFile file(path("AL0116123456.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One character above the longest allowed length is enough for the refusal.
    file.write("first\r\n" + QByteArray(reportFileMaxLineLength + 1, 'A') + "\r\nthird\r\n");
    file.close();
    // The line reader is used directly, because reading the whole file at once could not show that
    // the first line is given before the second one fails.
    ReportFileLines lines(path("AL0116123456.txt"));
    QString line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, QStringLiteral("first")) << "the line before the overlong one is given";
    try {
        lines.next(line);
        FAIL() << "the overlong line was given";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line 2 of")))
            << e.message().toStdString();
    }
}

TEST_F(ReportFileTest, AFileThatCannotBeWrittenOrReadFails) {
    // The folder does not exist and is not made on the way, so writing must throw.
    EXPECT_THROW(WriteReportFile(path("missing/folder/a.txt"), {QStringLiteral("x")}),
                 store::Error);
    EXPECT_THROW(ReadReportFileLines(path("absent.txt")), store::Error);
}

} // namespace
