// A process importing a large standard report file is killed at random moments; each time
// the sales table it leaves holds every sale it held before and either none or all of the
// file's sales.
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "reports/ReportFile.h"
#include "reports/ReportImport.h"
#include "tests/QtPrinters.h"
#include "tests/support/SampleSale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kEarlierSales = 200;
constexpr int kFileSales = 20000;
const QString kEarlierShipper = QStringLiteral("123456");
const QString kFileShipper = QStringLiteral("999999");

const QString kShareParent = QStringLiteral(TONVALE_TEST_SHARE_DIR);
const QString kImporter = QStringLiteral(TONVALE_TEST_BIN_DIR "/import_crash_importer");

SalesRecord earlierSale(int i) {
    SalesRecord r = SampleSale();
    r.SHIPPERID = kEarlierShipper;
    r.QUANTITY = QStringLiteral("%1").arg(i + 1, 9, 10, QLatin1Char('0'));
    return r;
}

// The file's lines: one sale each, told apart by its quantity.
QStringList fileLines() {
    QStringList lines;
    for (int i = 0; i < kFileSales; ++i)
        lines.append(kFileShipper + QStringLiteral("AL1516022451 100 100 100") +
                     QStringLiteral("%1").arg(i + 1, 9, 10, QLatin1Char('0')) +
                     QStringLiteral("2110771"));
    return lines;
}

std::unique_ptr<TuData> open(const QString& userParent) {
    return std::make_unique<TuData>(DataFolders::under(kShareParent, userParent));
}

void copyFolder(const QString& from, const QString& to) {
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

class ImportCrash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        {
            auto data = open(templateParent());
            std::vector<SalesRecord> earlier;
            for (int i = 0; i < kEarlierSales; ++i)
                earlier.push_back(earlierSale(i));
            AppendSalesRecords(data->UFTRS, earlier);
            ASSERT_EQ(data->closeAll(), QStringList());
        }
        WriteReportFile(reportFile(), fileLines());
    }

    QString templateParent() const { return work.path() + QStringLiteral("/template"); }
    QString roundParent(int round) const {
        return work.path() + QStringLiteral("/round%1").arg(round);
    }
    static QString userFolderOf(const QString& parent) {
        return parent + QStringLiteral("/Marrowby/TonvaleMobile");
    }
    QString reportFile() const { return work.path() + QStringLiteral("/AL0216999999.txt"); }

    // A user folder as the template, and an importer started on it; returns once the
    // importer has opened its data and begun the import.
    void startImporter(QProcess& importer, const QString& parent) const {
        copyFolder(userFolderOf(templateParent()), userFolderOf(parent));
        importer.start(kImporter, {kShareParent, parent, reportFile()});
        ASSERT_TRUE(importer.waitForStarted());
        QByteArray said;
        while (!said.contains("importing")) {
            ASSERT_TRUE(importer.waitForReadyRead(60000))
                << importer.readAllStandardError().toStdString();
            said += importer.readAllStandardOutput();
        }
    }

    QTemporaryDir work;
};

TEST_F(ImportCrash, AKilledImportLeavesNoneOrAllOfTheFileAndEveryEarlierSale) {
    // One import run to its end tells how long an import takes here; the kills fall at
    // random moments spread over that time, one in each of as many equal slices as rounds.
    QElapsedTimer clock;
    qint64 importMs = 0;
    {
        QProcess importer;
        startImporter(importer, roundParent(0));
        clock.start();
        ASSERT_TRUE(importer.waitForFinished(600000));
        importMs = clock.elapsed();
        EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();
        EXPECT_TRUE(importer.readAllStandardOutput().contains("imported 20000"));
        auto data = open(roundParent(0));
        EXPECT_EQ(data->UFTRS.recordCount(), kEarlierSales + kFileSales);
    }

    QRandomGenerator random(QRandomGenerator::global()->generate());
    int none = 0;
    int all = 0;
    constexpr int rounds = 12;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess importer;
        startImporter(importer, roundParent(round));
        const double moment = (round - 1 + random.generateDouble()) / rounds;
        QThread::msleep(quint32(moment * double(importMs)));
        importer.kill();
        ASSERT_TRUE(importer.waitForFinished());

        auto data = open(roundParent(round));
        store::Table& sales = data->UFTRS;
        const int rows = sales.recordCount();
        ASSERT_TRUE(rows == kEarlierSales || rows == kEarlierSales + kFileSales) << rows;
        for (int i = 0; i < kEarlierSales; ++i)
            ASSERT_TRUE(SalesRecordOf(sales.rowAt(i)) == earlierSale(i)) << "sale " << i;
        for (int i = kEarlierSales; i < rows; ++i) {
            const store::RowRef row = sales.rowAt(i);
            ASSERT_EQ(row.text(u"SHIPPERID"), kFileShipper);
            ASSERT_EQ(row.text(u"QUANTITY").toInt(), i - kEarlierSales + 1);
        }
        (rows == kEarlierSales ? none : all) += 1;
    }
    // Not a condition: where the kills fell depends on the machine.
    std::printf("killed before the import was saved: %d, after: %d\n", none, all);
}

} // namespace
