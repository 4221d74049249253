#pragma once

#include "data/SalesLayout.h"
#include "store/StorageAppend.h"
#include "store/Table.h"
#include "store/TableScopes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The field's name in the sales table ("StoreID", "QUANTITY", ...).
QString SalesFieldName(SalesField field);

// One sale as the sales table stores it: every value is text, numbers zero-filled with
// implied decimals (see rules/NumberText.h). Every writer of sales rows (the sale entry and
// the readers of report files) builds one of these and appends it with AppendSalesRecord(s),
// so every row is filled the same way.
struct SalesRecord {
    QString StoreID;
    QString ZIP;
    QString GRADE;
    QString REFNUM;
    QString SHIPPERID;
    QString STATE;
    QString FERTYEAR;
    QString PERIOD;
    QString FERTCODE;
    QString UNITS;
    QString N;
    QString P;
    QString K;
    QString QUANTITY;
    QString CONTAINER;
    QString USE;
    QString PESTICIDE;
    QString COUNTY;
    QString TAXCODE;
    QString FIRMNAME;
    QString FIRMADDRESS;
    QString FIRMCITY;
    QString FIRMSTATE;
    QString FIRMZIPCODE;
    QString CUSTOMMIX;
    QString SECONDARY;
    QString CA;
    QString MG;
    QString S;
    QString CL;
    QString B;
    QString CU;
    QString FE;
    QString MN;
    QString ZN;
    QString MO;
    QString SALEDATE; // "20150710"; empty for a sale read from a report file

    QString& operator[](SalesField field);
    const QString& operator[](SalesField field) const;
    bool operator==(const SalesRecord&) const = default;
};

// The positions of the stored fields in a sales table (found by name, so a table file whose
// fields lie in another order still reads right). Throws store::Error when one is missing;
// a field from firstLaterSalesField on that the table lacks has the position -1 and reads
// empty.
class SalesFieldIndexes {
public:
    explicit SalesFieldIndexes(const store::Table& sales);
    int operator[](SalesField field) const { return m_index[size_t(field)]; }

private:
    std::array<int, salesFieldCount> m_index{};
};

// Gives the sales table the fields from firstLaterSalesField on that the record has a value
// for and the table lacks, in its file at once (store::Table::addStoredFields), where it can
// take them; otherwise it stays as it is. A column that no
// sale fills costs nothing: a table of sales read from report files never has the date's.
void AddLaterSalesFields(store::Table& sales, const SalesRecord& record);

// Appends one row holding every field of the record and posts it. The table is opened first
// when it is closed, and given the later fields the record fills where it can be
// (AddLaterSalesFields). Throws store::Error when the record holds a value for a field the
// table still lacks. The caller saves the table.
void AppendSalesRecord(store::Table& sales, const SalesRecord& record);

// An import of many records, all or nothing; of dated records (the ledger's) into a table given
// the date's column first where it can be (AddLaterSalesFields). The write begins with the
// import (Table::beginWrite()), on every backend and whether the table has read its rows or
// not: no other program writes the sales until it ends, so that what the import reads of the
// stored sales meanwhile (Table::forEachStoredRow()) still holds when its sales are written.
// A table that has read none of its rows gets them straight in its storage, in one write,
// none kept in memory; otherwise the rows appended join the table's views in one step (when
// save() is called or it ends), and save() writes the table once. When it ends without a save
// that returned, nothing appended through it stays. The table is opened first when it is
// closed.
class SalesImport {
public:
    explicit SalesImport(store::Table& sales, bool dated = false);
    ~SalesImport();
    SalesImport(const SalesImport&) = delete;
    SalesImport& operator=(const SalesImport&) = delete;

    void append(const SalesRecord& record);
    void save();
    int appended() const { return m_appended; }

private:
    store::Table& m_sales;
    SalesFieldIndexes m_indexes;
    store::WriteBegun m_begun;
    bool m_toStorage = false;
    std::optional<store::StorageAppend> m_straight;
    std::optional<store::RevertUnlessCommitted> m_unsaved;
    std::optional<store::BulkAppend> m_bulk;
    // The stored texts of the row being appended, one after another, and where each is.
    QByteArray m_bytes;
    std::vector<qsizetype> m_starts, m_ends;
    std::vector<QByteArrayView> m_views;
    int m_appended = 0;
};

// Appends every record as one import and saves the sales table once; all or nothing.
void AppendSalesRecords(store::Table& sales, const std::vector<SalesRecord>& records);

// The stored fields of a row of the sales table.
SalesRecord SalesRecordOf(const store::RowRef& row);
