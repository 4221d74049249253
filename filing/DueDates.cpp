#include "filing/DueDates.h"

namespace {

// A report is due either a number of days after the period's last day, or on a day of a
// month counted from the period's last month (day 0: that month's last day).
struct DueRule {
    const char* state;
    int daysAfter;   // used when above 0
    int monthsAfter; // otherwise: the month after the period's last month is 1
    int day;         // 0 for the last day of that month
};

// Sources, as read in the states' texts:
// AR Ark. Code 2-19-209: due the 20th of the following month.
// FL Fla. Stat. 576.041 (2013): due the 15th of the following month.
// GA Ga. Code 2-12-8 and the department's tonnage page: due 30 days after each quarter.
// ID Idaho Code 22-608: due 30 days after the year ending June 30.
// IN Ind. Code 15-16-2-33: due the last day of the month following the half-year.
// IA Iowa Code 200.8: due the last day of January and of July.
// KS K.S.A. 2-1208 and the department's page: Jan-Jun due Jul 31, Jul-Dec due Jan 31.
// LA the department's reports page: due the 30th of the month after each quarter.
// MN the department's tonnage page: fiscal year ending Jun 30, due Jul 31.
// MO 6 CSR 255-10: due within 30 days after the periods ending Jun 30 and Dec 31.
// NE Neb. Rev. Stat. 81-2,162.06: Jul-Dec due Jan 31, Jan-Jun due Jul 31.
// OH Ohio Rev. Code and form PLNT 4202-003: year Nov 1 - Oct 31, due Nov 30.
// OK Okla. Admin. Code 35:30-29-51: due the last day of January and of July.
// SC the state's fertilizer regulatory page: due 30 days after each quarter.
// SD S.D. Admin. R. and SDCL 38-19: calendar year, due Jan 31.
// TN Tenn. Comp. R. & Regs. 0080-05-10-.09: calendar year, statement due Jul 1.
// TX Tex. Agric. Code 63.072 and 4 TAC 65.42: due 31 days after each quarter.
// VA Va. Code 3.2-3609: year Jul 1 - Jun 30, due Aug 1.
// WI Wis. Stat. ch. 94: 12 months ending Jun 30, due Aug 14.
const DueRule dueRules[] = {
    {"AR", 0, 1, 20}, {"FL", 0, 1, 15}, {"GA", 30, 0, 0}, {"ID", 30, 0, 0}, {"IN", 0, 1, 0},
    {"IA", 0, 1, 0},  {"KS", 0, 1, 0},  {"LA", 0, 1, 30}, {"MN", 0, 1, 0},  {"MO", 30, 0, 0},
    {"NE", 0, 1, 0},  {"OH", 0, 1, 0},  {"OK", 0, 1, 0},  {"SC", 30, 0, 0}, {"SD", 0, 1, 0},
    {"TN", 0, 7, 1},  {"TX", 31, 0, 0}, {"VA", 0, 2, 1},  {"WI", 0, 2, 14},
};

} // namespace

std::optional<QDate> DueDateOf(const QString& stateId, const QDate& periodEnd) {
    for (const DueRule& rule : dueRules) {
        if (stateId != QLatin1String(rule.state))
            continue;
        if (rule.daysAfter > 0)
            return periodEnd.addDays(rule.daysAfter);
        const QDate month =
            QDate(periodEnd.year(), periodEnd.month(), 1).addMonths(rule.monthsAfter);
        const int day =
            rule.day == 0 ? month.daysInMonth() : std::min(rule.day, month.daysInMonth());
        return QDate(month.year(), month.month(), day);
    }
    return std::nullopt;
}
