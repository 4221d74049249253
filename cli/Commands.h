#pragma once

#include <QStringList>
#include <QTextStream>

class Session;
struct DataFolders;

// The commands of tonvale-cli. Each reads its arguments (after the command's name), works on
// the session's data through the system's routines and prints its result to out. They throw
// UsageError for a wrong command line, RefusedInput or store::Error for refused input.
void SetupCommand(Session& session, const QStringList& arguments, QTextStream& out);
void HistoryCommand(Session& session, const QStringList& arguments, QTextStream& out);
void ReportCommand(Session& session, const QStringList& arguments, QTextStream& out);
void ImportCommand(Session& session, const QStringList& arguments, QTextStream& out);
void SalesCommand(Session& session, const QStringList& arguments, QTextStream& out);
void SaleCommand(Session& session, const QStringList& arguments, QTextStream& out);
void StoresCommand(Session& session, const QStringList& arguments, QTextStream& out);
void LicenceCommand(Session& session, const QStringList& arguments, QTextStream& out);
void StateCommand(Session& session, const QStringList& arguments, QTextStream& out);
void RulesCommand(Session& session, const QStringList& arguments, QTextStream& out);
void CustomerCommand(Session& session, const QStringList& arguments, QTextStream& out);
void DueCommand(Session& session, const QStringList& arguments, QTextStream& out);
void CheckCommand(Session& session, const QStringList& arguments, QTextStream& out);
void ImportSalesCommand(Session& session, const QStringList& arguments, QTextStream& out);
void MappingCommand(Session& session, const QStringList& arguments, QTextStream& out);
void ProductsCommand(Session& session, const QStringList& arguments, QTextStream& out);
// Works on the folders and the database rather than on a session's tables: it copies them.
void MigrateCommand(const DataFolders& folders, const QStringList& arguments, QTextStream& out);
// Works on the file it is given alone.
void ValidateCommand(const QStringList& arguments, QTextStream& out);

// The text of --help.
QString UsageText();
