#include "store/Table.h"
#include "store/TableFile.h"
#include "tests/QtPrinters.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Reads the numbers the writer printed: each one is a row whose save had returned.
int lastAcknowledged(QProcess& writer, int last) {
    const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        bool ok = false;
        const int n = line.trimmed().toInt(&ok);
        if (ok)
            last = n;
    }
    return last;
}

TEST(CrashSafety, AKilledWriterLeavesAReadableFileWithEverySavedRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("UFTRS.CDS"));
    const QString writerPath = QStringLiteral(TONVALE_TEST_BIN_DIR "/store_crash_writer");
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int acknowledged = -1;
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.start(writerPath, {path});
        ASSERT_TRUE(writer.waitForStarted());
        QThread::msleep(30 + random.bounded(150));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());
        EXPECT_TRUE(writer.readAllStandardError().isEmpty());
        acknowledged = lastAcknowledged(writer, acknowledged);

        if (acknowledged < 0 && store::tablefile::isBlank(path))
            continue; // killed before the first save: no table yet, and none was promised
        store::Table table(QStringLiteral("Check"));
        table.setFileName(path);
        ASSERT_NO_THROW(table.open()) << "round " << round;
        const int rows = table.recordCount();
        // Every acknowledged row is there, and at most the one whose save was cut short.
        ASSERT_GE(rows, acknowledged + 1) << "round " << round;
        ASSERT_LE(rows, acknowledged + 2) << "round " << round;
        for (int i = 0; i < rows; ++i)
            ASSERT_EQ(table.rowAt(i).toInt(u"SEQ"), i);
        const int firstPad = table.rowAt(0).toInt(u"PAD");
        EXPECT_EQ(firstPad, rows - 1) << "the first row's change belongs to the same save";
        table.close();
    }
    EXPECT_GT(acknowledged, 10) << "the writer hardly ran; the test proved little";
}

} // namespace
