#pragma once

#include "data/SalesLayout.h"
#include "data/SalesRecord.h"
#include "store/Error.h"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class TuData;

// How a report file is imported.
struct ReportImportOptions {
    // Import the file even when its sales are in the ledger already, for a dealer who means
    // it (the same sales sold twice, say).
    bool again = false;
};

// A report file refused because the ledger holds its sales already, all or some of them:
// nothing of it was imported.
class SalesInLedgerAlready : public store::Error {
public:
    SalesInLedgerAlready(int found, int total);
    int found() const { return m_found; }
    int total() const { return m_total; }

private:
    int m_found;
    int m_total;
};

// The sales of a report file on their way into the sales table for a store, all or nothing
// (SalesImport), compared before they are saved with the store's stored sales: a sale of the
// file is there already when a stored sale of the store agrees with it on every field the
// file carries (each stored sale standing for one of the file's at most). Report files keep
// no reference of their own, so this is how a file imported a second time is told.
class ReportFileImport {
public:
    // Begins the import, then reads the store's sales for the fields alone unless `again` is
    // set.
    ReportFileImport(TuData& data, const QString& storeId, std::vector<SalesField> carried,
                     ReportImportOptions options);
    ~ReportFileImport();
    ReportFileImport(const ReportFileImport&) = delete;
    ReportFileImport& operator=(const ReportFileImport&) = delete;

    void append(const SalesRecord& sale);
    int appended() const;
    // Throws SalesInLedgerAlready, saving nothing, when any of the sales appended is there
    // already and `again` is not set; else saves them in one write.
    void save();

private:
    quint64 keyOf(const SalesRecord& sale) const;

    std::vector<SalesField> m_carried;
    bool m_again;
    std::unique_ptr<SalesImport> m_import;
    std::unordered_map<quint64, int> m_stored; // the store's sales by key, and how many
    int m_found = 0;
};

// The fields each kind of report file carries for its sales: the fixed-width record's
// required fields; the comma-separated layout's values, with the period's state, year and
// shipper in the short layout; an AgXML detail's values with the document's state, year and
// period and the use.
std::vector<SalesField> StdFileFields();
std::vector<SalesField> CsvFileFields(bool longLayout);
std::vector<SalesField> AgXmlFileFields();
