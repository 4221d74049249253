#pragma once

#include "tests/data/DataFixture.h"
#include "tests/support/TestFiles.h"

#include <QFile>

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
