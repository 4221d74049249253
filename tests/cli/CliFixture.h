#pragma once

#include "data/TuData.h"
#include "tests/QtPrinters.h"
#include "tests/support/ReferenceTables.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// tonvale-cli run as a process on a user folder of its own and the built reference data.
class CliFixture : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        QStringList out; // the lines printed
        QString err;
    };

    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        ASSERT_TRUE(QDir().mkpath(userPath()));
        // The state command writes the states table: each test has reference tables of its own.
        ASSERT_TRUE(shared.isValid());
        CopyReferenceTables(shared.path());
    }

    QString userPath() const { return user.path() + QStringLiteral("/Marrowby/TonvaleMobile/"); }

    Run cli(const QStringList& arguments) const {
        return cliIn(user.path(), arguments, shared.path());
    }
    // tonvale-cli on this test's folders with the disk full for the files named.
    Run cliOnFullDisk(const QStringList& files, const QStringList& arguments) const {
        return cliIn(user.path(), arguments, shared.path(), fullDiskFor(files));
    }
    // The environment of a program whose disk is full for the files named, as {"UFTRS.CDS"}
    // (each also names its journal and its temporaries, tests/support/FullDiskPreload.cpp),
    // or {"*"} for every file.
    static QProcessEnvironment fullDiskFor(const QStringList& files) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TONVALE_TEST_FULL_DISK_LIBRARY));
        env.insert(QStringLiteral("TONVALE_FULL_DISK_FILES"), files.join(u':'));
        // A sanitizer's runtime otherwise insists on being loaded first.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
        return env;
    }
    // The environment of a program killed just before its nth write to a file or the database,
    // or that counts its writes into countFile as it exits (tests/support/KillPreload.cpp).
    static QProcessEnvironment killedAtWrite(int n, const QString& countFile = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TONVALE_TEST_KILL_LIBRARY));
        if (n > 0)
            env.insert(QStringLiteral("TONVALE_KILL_AT_WRITE"), QString::number(n));
        if (!countFile.isEmpty())
            env.insert(QStringLiteral("TONVALE_COUNT_WRITES_TO"), countFile);
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
        return env;
    }
    DataFolders folders() const { return DataFolders::under(shared.path(), user.path()); }

    // Starts tonvale-cli on the user folder under userParent without waiting for it.
    static void
    startCliIn(QProcess& process, const QString& userParent, const QStringList& arguments,
               const QString& sharedParent = QStringLiteral(TONVALE_TEST_SHARE_DIR),
               QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
               const QString& program = QStringLiteral(TONVALE_TEST_BIN_DIR "/tonvale-cli")) {
        env.insert(QStringLiteral("TONVALE_USER_DOCUMENTS"), userParent);
        env.insert(QStringLiteral("TONVALE_SHARED_DOCUMENTS"), sharedParent);
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    static Run cliIn(const QString& userParent, const QStringList& arguments,
                     const QString& sharedParent = QStringLiteral(TONVALE_TEST_SHARE_DIR),
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        startCliIn(process, userParent, arguments, sharedParent, env);
        return finished(process);
    }

    // What the started process printed once it ended (or had ended already).
    static Run finished(QProcess& process) {
        Run run;
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(60000)) {
            run.err = QStringLiteral("tonvale-cli did not finish");
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        run.out = out.split(QLatin1Char('\n'));
        if (!run.out.isEmpty() && run.out.last().isEmpty())
            run.out.removeLast();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // A second store in Georgia with the shipper ID "4711", made with the firm routines.
    void addGeorgiaStore() const {
        TuData data(folders());
        FirmRoutines& firms = data.firms;
        firms.SelectState(QStringLiteral("GA"));
        firms.ClearStoreFilters();
        firms.AddStore(QStringLiteral("30002"));
        firms.FilterFirms(StoreFirm);
        ASSERT_TRUE(data.Firm.locate(QStringLiteral("StoreID"), QStringLiteral("0S1002")));
        data.Firm.edit();
        data.Firm.field(u"FirmShipperID").setText(QStringLiteral("4711"));
        data.Firm.post();
        ASSERT_EQ(data.closeAll(), QStringList());
    }

    QTemporaryDir user;
    QTemporaryDir shared;
};
