#pragma once

#include "data/TuData.h"
#include "tests/QtPrinters.h"
#include "tests/support/ReferenceTables.h"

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
        bool copied = false;
        const QString appPath = CopyReferenceTables(sharedParent, leaveOut, &copied);
        EXPECT_TRUE(copied);
        return appPath;
    }

    QTemporaryDir userParent;
};
