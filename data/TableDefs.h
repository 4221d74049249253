#pragma once

#include "data/SalesLayout.h"
#include "store/FieldDef.h"

#include <QString>
#include <vector>

namespace store {
class Table;
}

// Field layouts of every table and the names of their files.
namespace tables {

inline const QString statesFile = QStringLiteral("STATES.CDS");
inline const QString countiesFile = QStringLiteral("COUNTIES.CDS");
inline const QString zipCodesFile = QStringLiteral("ZIPCODES.CDS");
inline const QString fertDefFile = QStringLiteral("FertDEf.CDS");
inline const QString agProductFile = QStringLiteral("AgProduct.CDS");
inline const QString rulesFile = QStringLiteral("RULES.CDS");
inline const QString salesFile = QStringLiteral("UFTRS.CDS");
inline const QString parkedSalesFile = QStringLiteral("UFTRS2.CDS");
inline const QString gradesFile = QStringLiteral("GRADES.CDS");
inline const QString firmFile = QStringLiteral("Firm.CDS");
inline const QString parkedFirmFile = QStringLiteral("Firm2.CDS");
inline const QString reportFile = QStringLiteral("Report.CDS");

inline const QString salesIndexName = QStringLiteral("UFTRSIndex1");
inline const QString salesIndexFields =
    QStringLiteral("StoreID;State;FertYear;Period;County;FertCode;Grade");
// A firm is told by its store, type and firm ID: no two rows of the firm table hold the same,
// so a store has one licence per state and one customer of each ID.
inline const QString firmKeyFields = QStringLiteral("StoreID;FirmType;FirmID");
inline const QString gradesIndexName = QStringLiteral("GradesIndex2");
inline const QString gradesIndexFields = QStringLiteral("N;P;K;Ca;Mg;S;Cl;B;Cu;Fe;Mn;Mo;Zn");

// The sales table as it is made: the fields before firstLaterSalesField.
const std::vector<store::FieldDef>& salesFields();
// The definition of one field of the sales table, as the sales layout gives it.
store::FieldDef salesFieldDef(SalesField field);
const std::vector<store::FieldDef>& gradesFields();
const std::vector<store::FieldDef>& firmFields();
const std::vector<store::FieldDef>& reportFields();
const std::vector<store::FieldDef>& statesFields();
const std::vector<store::FieldDef>& countiesFields();
const std::vector<store::FieldDef>& zipCodesFields();
const std::vector<store::FieldDef>& fertDefFields();
const std::vector<store::FieldDef>& agProductFields();
// The states' reporting rules, one row per state and rule (rules/StateRule.h).
const std::vector<store::FieldDef>& rulesFields();

// Adds the definitions to a table (after its existing ones).
void addFieldDefs(store::Table& table, const std::vector<store::FieldDef>& fields);

} // namespace tables
