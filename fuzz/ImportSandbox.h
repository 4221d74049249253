#pragma once

#include "data/TuData.h"

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

// A data module over the built reference tables and a user folder of its own, in which
// report files are imported one input after the other.
class ImportSandbox {
public:
    // The store every imported sale is stamped with.
    static constexpr const char* storeId = "0S1001";

    // sharedParent: the folder holding "Marrowby/TonvaleMobile" with the reference tables.
    explicit ImportSandbox(const QString& sharedParent);

    TuData& data() { return *m_data; }
    store::Table& sales() { return m_data->UFTRS; }

    // Writes the bytes as the file of that name in a scratch folder; returns its path.
    QString writeFile(const QString& name, const uint8_t* bytes, size_t size) const;

    // Starts the sales table afresh, so that the sales of one input do not pile up on the
    // next one's. Returns the number of sales (none).
    int clearSales();

    // The number of sales with no filter on.
    int salesCount();

    // Requires that the sales table file, loaded afresh, holds exactly the sales in memory:
    // what an import accepted was saved whole.
    void requireSavedWhole();

    // Requires that every number field of every sale holds digits alone, or nothing but
    // blanks where a record line left it out: what an import stores fits the fixed-width
    // record and reads as a number.
    void requireNumbersAreDigits();

private:
    QTemporaryDir m_userParent;
    QTemporaryDir m_scratch;
    std::unique_ptr<TuData> m_data;
};
