#pragma once

#include "rules/ReportSelection.h"

#include <QDateTime>
#include <QString>
#include <optional>

class TuData;

// Reading report files back into the sales table: the standard (".txt"), comma-separated
// (".csv") and AgXML (".xml") files the system writes serve as backups.

// The eight-digit reference code of a moment: its month, day, hour, minute and second as
// one decimal number MMDDhhnnss, written in upper-case hexadecimal ("485F0023" for
// 14 December 18:55:07). Sales appended within the same second share it.
QString MakeRefNum(const QDateTime& moment = QDateTime::currentDateTime());

// The report key under which an AgXML file's base name is listed: its first six characters
// (state, period, two-digit year) followed by the current store, when the name has six
// characters and its fifth and sixth are a number; else the name itself.
QString XMLFileKey(const QString& name, const QString& currentStoreId);

// The kind of a report file by its extension (letter case ignored); none for another.
std::optional<ReportFileKind> ReportFileKindOf(const QString& path);

// Appends one sale per detail of the AgXML file for the current store and saves the sales
// table. The report's state and shipper are the document's recipient state and shipper ID
// when the state is known; else the first two and last six characters of the document ID or,
// failing that, of the file's base name when 12 characters long; else the base name's first
// two characters; else fallbackState (the state of the ZIP code the dealer works at).
// Quantities are read with "." as the decimal point, as every AgXML document writes them.
//
// All or nothing: every sale is built before the first is appended; a failure (unreadable
// file, a value that is not a number) throws store::Error and appends nothing. Returns the
// number of sales appended.
int ImportAgXML(TuData& data, const QString& filePath, const QString& fallbackState);

// Imports a report file of the kind for the current store with the reader of that kind
// ("Import"): the standard and comma-separated readers take the file's lines (the
// comma-separated one its base name too), the AgXML one the file. Afterwards the sales table
// shows every sale, also when the import fails. Nothing is appended when it fails. Returns
// the number of sales appended.
int ImportReportFile(TuData& data, const QString& filePath, ReportFileKind kind,
                     const QString& fallbackState);
