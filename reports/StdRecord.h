#pragma once

#include "data/SalesRecord.h"
#include "reports/ReportFile.h"
#include "reports/ReportFileImport.h"
#include "rules/TextLine.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class TuData;

// The fixed-width record of the Uniform Fertilizer Tonnage Reporting System: one line per
// sale, a required part of 46 characters (shipper, state, year, period, code, units, N, P,
// K, quantity, container, use, pesticide, county, tax code) and an optional part that
// brings it to 175 (the firm that pays the tax, the custom-mix and secondary flags and the
// secondary and micro nutrients). It is the line of the standard report file (".txt").
// Its lengths, stdRequiredLength and stdFullLength, and its columns are those of the sales
// layout (data/SalesLayout.h).

// The record line of a row of the sales table: the required fields exactly as stored (blanks
// at columns 19, 23 and 27), and with the optional part the firm texts blank-filled to their
// widths followed by the other optional fields as stored (blank-filled when shorter, as an
// empty one is, so that the line is 175 characters long).
QString StdRecordLine(const store::RowRef& row, bool withOptional);
// The same for a walk over many rows of one table, with its field positions found once.
QString StdRecordLine(const store::RowRef& row, const SalesFieldIndexes& indexes,
                      bool withOptional);
// The fields a record line reads.
std::vector<SalesField> StdRecordFields(bool withOptional);
// The same written onto the end of a line.
void AppendStdRecordLine(TextLine& line, const store::RowRef& row, const SalesFieldIndexes& indexes,
                         bool withOptional);
// The same written as a line of a report file onto the end of its bytes (AppendReportFileLine()).
void AppendStdRecordLine(QByteArray& bytes, const store::RowRef& row,
                         const SalesFieldIndexes& indexes, bool withOptional);

// The record lines of every row of the current view of the sales table, in its order.
QStringList StdRecordLines(const store::Table& sales, bool withOptional);

// The sales record of one line: each field from its columns as written, the firm texts without the
// blanks that fill them (a 46-character line leaves the optional fields empty), `GRADE` made from
// the whole parts of N, P and K
// ("100", "050", "125" give "10-5-12") and `StoreID` the given store. Throws store::Error
// with the reason when the line is not 46 or 175 characters long, its state is not two
// letters or one of its numeric columns holds anything but digits (the flags and nutrients of the
// optional part may instead be blank).
SalesRecord StdRecordOf(QStringView line, const QString& storeId);

// Imports the lines of a standard report file into the sales table for the store: blank
// lines are skipped; every other line must be a record (StdRecordOf) whose codes pass
// CheckSaleRecord. Each record is appended as its line is read, so that the file's lines are
// never held together. All or nothing: when a line fails, every record appended is taken out
// again and store::Error names the line (counted from 1) and the reason; otherwise the sales
// table is saved once. Lines without any record are refused. Returns the number of records
// appended.
// Refused as well, appending nothing, when the store holds the file's sales already
// (ReportFileImport) and options do not say to import them again.
int ReadStdRecords(TuData& data, ReportLines& lines, const QString& storeId,
                   ReportImportOptions options = {});
int ReadStdRecords(TuData& data, const QStringList& lines, const QString& storeId,
                   ReportImportOptions options = {});
