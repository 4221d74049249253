#pragma once

#include "rules/StateRules.h"
#include "tests/data/DataFixture.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A user folder and data module of its own for each test.
class RulesFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
    }
    store::Table& sales() { return data->UFTRS; }

    std::unique_ptr<TuData> data;
};

inline QString testDataPath(const char* name) {
    return QStringLiteral(TONVALE_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// The lines of a file kept with the tests.
inline QStringList testDataLines(const char* name) {
    return ReadTestFileLines(testDataPath(name));
}

// The rules of the states as installed, read once for every case.
class InstalledRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_user = std::make_unique<QTemporaryDir>();
        s_data = std::make_unique<TuData>(
            DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), s_user->path()));
    }
    static void TearDownTestSuite() {
        s_data.reset();
        s_user.reset();
    }
    static StateFeeRules rulesOf(const char* state) {
        return TableRulesOf(*s_data, QString::fromLatin1(state));
    }
    static const TuData& data() { return *s_data; }

private:
    static inline std::unique_ptr<QTemporaryDir> s_user;
    static inline std::unique_ptr<TuData> s_data;
};
