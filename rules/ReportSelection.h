#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

struct Period;
struct ReportingRules;

class TuData;

// Choosing a report period: the sales of one store, state, fertilizer year and period.
//
// A report key is 12 characters: state (2), period (2), the last two digits of the
// fertilizer year (2) and a party (6): the store ID of a sale ("AL01160S1001") or the shipper
// ID of a report file's name ("AL0116123456"). A history text is the 40-character label of a
// period: "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015".

// The texts of the history list when there is no sale.
inline const QString noHistorySelected = QStringLiteral("No History Selected");

// The history text of a period: "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015".
QString HistoryText(const QString& party, const QString& state, const ReportingRules& rules,
                    int period, QStringView fertYear);

// The history text of a report key, or the key itself when it cannot be read (unknown state,
// period or year not a number). A party that is the FirmShipperID of a firm (a licence, a
// store) is replaced by that firm's StoreID, whatever the firm table's view shows. Reads the
// states and firms by value: no cursor moves.
QString ReportLabel(TuData& data, const QString& key);

// The history texts of every stored report period, one each, in the sales table's order
// ("Get History"), each under the rule its sales were recorded under (StoredPeriodOf), read
// through a view of their own: no table's view, filter or cursor moves. A period the state's
// rules cannot name is listed by its report key (ReportLabel). Empty without sales.
QStringList ReportHistory(TuData& data);

// True when historyText is one of ReportHistory(data). The sales of the period the text names
// are looked for by its key fields, which does not read every sale; only a text whose period
// holds no sale is looked for in the whole history.
bool ReportHistoryHolds(TuData& data, const QString& historyText);

// The period a history text names: the stored period it is the text of, under the rule its
// sales were recorded under, else the period the state's rules give it now (ParseHistoryText,
// perhaps one without sales); nothing for a text that names neither.
std::optional<Period> PeriodOfText(TuData& data, const QString& historyText);

// A report file base name made from record fields, with every character other than an ASCII
// letter or digit replaced by "_", so that no value can lead a file elsewhere or hide it.
QString SafeReportBaseName(const QString& baseName);

// The kinds of report file and their extensions.
enum class ReportFileKind { Std = 0, Csv = 1, AgXml = 2 };
QString ReportFileExtension(ReportFileKind kind); // ".txt", ".csv", ".xml"

// The path of a report file in the user folder: UsrPath, the safe base name, the extension.
QString ReportFilePath(const TuData& data, const QString& baseName, ReportFileKind kind);
