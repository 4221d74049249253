#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A shared folder of its own under sharedParent, holding copies of the built reference tables
// (but for leaveOut), for tests that change or break them. Returns its path, ending with "/".
inline QString CopyReferenceTables(const QString& sharedParent, const QString& leaveOut = {}) {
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
