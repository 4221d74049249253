#include "agxml/XmlFile.h"
#include "tests/agxml/ReportFixture.h"

#include <QFile>

namespace {

struct FailureCase {
    const char* file;
    const char* reason; // a part of the message
};

class LoadFailure : public ReportFixture, public ::testing::WithParamInterface<FailureCase> {};

// The import appends a sales record per detail, so a refused file must give none.
TEST_P(LoadFailure, NamesTheFileAndGivesNoDetail) {
    const QString path = dataFile(QString::fromLatin1(GetParam().file));
    TAgXML read(userFolder());
    // A good file is loaded first so that the reader stands on a detail. Without it, EndOfDetail
    // could be true after the refusal merely because nothing had ever been loaded.
    read.LoadXML(dataFile(QStringLiteral("details_walk.xml")));
    ASSERT_FALSE(read.EndOfDetail());

    const QString message = errorOf([&] { read.LoadXML(path); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("The AgXML file \"%1\" ").arg(path)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(GetParam().reason))) << message.toStdString();
    // The position is cleared, but the public fields are not. A caller has to go by EndOfDetail or
    // the error, since FertCode and the others still show the earlier file.
    EXPECT_TRUE(read.EndOfDetail());
    EXPECT_EQ(read.FertCode, QStringLiteral("1")) << "values of the earlier file stay";
    EXPECT_EQ(read.FromYearMonth, QStringLiteral("2016-01"));
}

// The reasons name the parent as well as the absent element, which pins down the level at which
// the search stopped. Elements are matched with their prefix: in wrong_prefix.xml the root is
// found under agx, and then ns1:Header is not found in it.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailure,
    ::testing::Values(
        FailureCase{"no_such_file.xml", "does not exist"},
        FailureCase{"not_xml.xml",
                    "is not well-formed XML at line 1, column 1: Start tag expected."},
        FailureCase{"truncated.xml", "is not well-formed XML at line 17, column 18: Premature end"},
        FailureCase{"doctype_entities.xml", "document type declaration (DOCTYPE)"},
        FailureCase{"doctype_external.xml", "document type declaration (DOCTYPE)"},
        FailureCase{"missing_header.xml",
                    "lacks the element \"ns1:Header\" in \"ns1:FertilizerTonnageReport\""},
        FailureCase{"missing_body.xml", "lacks the element \"ns1:FertilizerTonnageReportBody\""},
        FailureCase{"missing_details.xml",
                    "lacks the element \"ns1:FertilizerTonnageReportDetails\" in "
                    "\"ns1:FertilizerTonnageReportBody\""},
        FailureCase{"missing_detail.xml",
                    "lacks the element \"ns1:FertilizerTonnageReportDetail\" in "
                    "\"ns1:FertilizerTonnageReportDetails\""},
        FailureCase{"wrong_prefix.xml", "lacks the element \"ns1:Header\" in \"agx:"},
        FailureCase{"missing_recipient.xml", "lacks the element \"ns1:To\" in \"ns1:Header\""},
        FailureCase{"missing_from_year_month.xml",
                    "lacks the element \"ns1:FromYearMonth\" in \"ns1:ReportingPeriod\""},
        FailureCase{"bad_from_year_month.xml",
                    "gives no year and month in \"ns1:FromYearMonth\": \"April 2016\""}));

TEST(LoadEmptyFile, IsNotWellFormed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("empty.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Opening for writing and closing at once leaves a file of zero bytes, which exists and so
    // gets past the check for an absent file.
    file.close();
    TAgXML read(folder.path() + u'/');
    EXPECT_TRUE(errorOf([&] { read.LoadXML(path); }).contains(QStringLiteral("not well-formed")));
    EXPECT_TRUE(read.EndOfDetail());
}

} // namespace

namespace {

TEST(LoadOversizedFile, IsRefusedBeforeItIsRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("huge.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<ns1:FertilizerTonnageReport>");
    ASSERT_TRUE(file.resize(xmlFileMaxBytes + 1)); // sparse: nothing of it is on the disk
    file.close();
    TAgXML read(folder.path() + u'/');
    const QString message = errorOf([&] { read.LoadXML(path); });
    EXPECT_TRUE(message.contains(QStringLiteral("is larger than 8 GB"))) << message.toStdString();
    EXPECT_TRUE(read.EndOfDetail());
}

} // namespace

namespace {

// One piece of a report (a comment, a text, blanks between elements) longer than any report
// holds is refused as it grows, whether it stands in the header, in the body or in a detail;
// just under the limit, the same report is read.
TEST_F(ReportFixture, APieceLongerThanAnyReportHoldsIsRefused) {
    QFile sample(dataFile(QStringLiteral("one_detail.xml")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray report = sample.readAll();
    struct Piece {
        const char* name;
        const char* before; // the piece goes in front of this text of the report
        QByteArray (*text)(qsizetype bytes);
    };
    const Piece pieces[] = {
        {"comment", "<ns1:FertilizerTonnageReportBody>",
         [](qsizetype n) { return "<!--" + QByteArray(n - 7, 'x') + "-->"; }},
        {"blanks", "<ns1:FertilizerTonnageReportDetails>",
         [](qsizetype n) { return QByteArray(n, ' '); }},
        {"text", "</ns1:ProductName>", [](qsizetype n) { return QByteArray(n, 'y'); }},
        {"comment in a detail", "<ns1:ProductName>",
         [](qsizetype n) { return "<!--" + QByteArray(n - 7, 'x') + "-->"; }},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const qsizetype at = report.indexOf(piece.before);
        ASSERT_GE(at, 0);
        const auto withPiece = [&](qsizetype bytes) {
            return writeFile(QStringLiteral("piece.xml"),
                             report.left(at) + piece.text(bytes) + report.mid(at));
        };
        TAgXML read(userFolder());
        const QString message = errorOf([&] { read.LoadXML(withPiece(2 * xmlPieceMaxBytes)); });
        EXPECT_TRUE(message.contains(QStringLiteral("is longer than 1 MB")))
            << message.toStdString();
        EXPECT_TRUE(read.EndOfDetail());

        TAgXML fits(userFolder());
        EXPECT_EQ(errorOf([&] { fits.LoadXML(withPiece(xmlPieceMaxBytes / 2)); }),
                  QStringLiteral("<no error>"));
        EXPECT_EQ(fits.FromYearMonth, QStringLiteral("2016-04"));
        ASSERT_FALSE(fits.EndOfDetail());
        EXPECT_EQ(fits.FertName, piece.name == std::string("text")
                                     ? QStringLiteral("Urea") + QString(xmlPieceMaxBytes / 2, u'y')
                                     : QStringLiteral("Urea"));
    }
}

} // namespace

namespace {

// Many pieces, each shorter than the longest a report may hold, that together are more than a
// report keeps of itself outside its details or in one detail (elements the program does not
// read, long attributes, texts between the details, a crowd of empty elements) are refused as
// they are read, wherever they stand; a few of them are read.
TEST_F(ReportFixture, AReportKeepingMoreThanAnyReportDoesIsRefused) {
    QFile sample(dataFile(QStringLiteral("one_detail.xml")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray report = sample.readAll();
    const QByteArray long_(xmlPieceMaxBytes * 9 / 10, 'y');
    struct Pieces {
        const char* name;
        const char* before; // the pieces go in front of this text of the report
        QByteArray piece;
        qsizetype refusedAt; // pieces, and half as many are read
    };
    const Pieces cases[] = {
        {"elements beside the properties", "<ns1:ReportingYear>",
         "<ns1:Note>" + long_ + "</ns1:Note>\n", 10},
        {"attributes beside the body", "<ns1:FertilizerTonnageReportBody>",
         "<ns1:Note a=\"" + long_ + "\"/>\n", 10},
        {"texts between the details", "</ns1:FertilizerTonnageReportDetails>", long_ + "<!---->",
         10},
        {"elements in a detail", "<ns1:ProductName>", "<ns1:Note>" + long_ + "</ns1:Note>", 10},
        {"empty elements in a detail", "<ns1:ProductName>", "<ns1:X/>", 200000},
    };
    for (const Pieces& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype at = report.indexOf(c.before);
        ASSERT_GE(at, 0);
        const auto withPieces = [&](qsizetype count) {
            QByteArray text = report.left(at);
            for (qsizetype i = 0; i < count; ++i)
                text += c.piece;
            return writeFile(QStringLiteral("pieces.xml"), text + report.mid(at));
        };
        TAgXML read(userFolder());
        const QString message = errorOf([&] { read.LoadXML(withPieces(c.refusedAt)); });
        EXPECT_TRUE(message.contains(QStringLiteral("holds more than 8 MB of elements")))
            << message.toStdString();
        EXPECT_TRUE(read.EndOfDetail());

        TAgXML fits(userFolder());
        EXPECT_EQ(errorOf([&] { fits.LoadXML(withPieces(c.refusedAt / 2)); }),
                  QStringLiteral("<no error>"));
        ASSERT_FALSE(fits.EndOfDetail());
        EXPECT_EQ(fits.FertName, QStringLiteral("Urea"));
    }
}

} // namespace
