#pragma once

#include "data/TuData.h"
#include "tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A user folder of its own for each test, and the reference tables built with the program.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(userParent.isValid()); }

    DataFolders folders() const {
        return DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), userParent.path());
    }
    QString userFile(const QString& name) const { return folders().usrPath + name; }
    std::unique_ptr<TuData> start() const { return std::make_unique<TuData>(folders()); }

    // A shared folder of its own under sharedParent, holding copies of the built reference
    // tables (but for leaveOut), for tests that change or break them.
    static QString copyReferenceTables(const QString& sharedParent, const QString& leaveOut = {}) {
        const QString appPath = sharedParent + QStringLiteral("/Marrowby/TonvaleMobile/");
        EXPECT_TRUE(QDir().mkpath(appPath));
        const QDir built(QStringLiteral(TONVALE_TEST_SHARE_DIR "/Marrowby/TonvaleMobile"));
        for (const QString& name : built.entryList(QDir::Files)) {
            if (name != leaveOut) {
                EXPECT_TRUE(QFile::copy(built.filePath(name), appPath + name));
            }
        }
        return appPath;
    }

    QTemporaryDir userParent;
};
