/*
 * Reads one row of the rules table into a StateRule and puts rules into words. ParseStateRule
 * checks the columns common to all kinds first, then those its kind uses, and requires the rest to
 * be empty, so a misplaced value is refused instead of ignored. The first fault ends the parse
 * through refuse, which throws. The name tables link the table's spellings to the enum values in
 * both directions: named reads them, nameOf writes them. StateRule::text and DueRule::dueAfter
 * depend on the conventions set while parsing, such as day 0 for a month's last day.
 */
#include "rules/StateRule.h"

#include "rules/Periods.h"
#include "store/Error.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace {

// The tables below are namespace constants, so the arrays behind these lists live as long as the
// program. A list returned from a function would be left pointing at a dead array.
template <typename T> using Names = std::initializer_list<std::pair<const char*, T>>;

const Names<RuleKind> ruleNames{
    {"frequency", RuleKind::Frequency},
    {"first_month", RuleKind::FirstMonth},
    {"due", RuleKind::Due},
    {"rate", RuleKind::Rate},
    {"minimum", RuleKind::Minimum},
    {"threshold", RuleKind::Threshold},
    {"allowance", RuleKind::Allowance},
    {"exempt", RuleKind::Exempt},
    {"penalty", RuleKind::Penalty},
    {"tons_rounding", RuleKind::TonsRounding},
    {"zero_report", RuleKind::ZeroReport},
};
const Names<ProductClass> classNames{
    {"all", ProductClass::All},
    {"fertilizer", ProductClass::Fertilizer},
    {"nitrogen", ProductClass::Nitrogen},
    {"phosphate", ProductClass::Phosphate},
    {"lime", ProductClass::Lime},
    {"gypsum", ProductClass::Gypsum},
    {"soil_amendment", ProductClass::SoilAmendment},
    {"anhydrous_ammonia", ProductClass::AnhydrousAmmonia},
    {"manure", ProductClass::Manure},
};
const Names<FeeType> feeNames{
    {"tonnage_tax", FeeType::TonnageTax},   {"inspection_fee", FeeType::InspectionFee},
    {"nitrogen_fee", FeeType::NitrogenFee}, {"phosphate_fee", FeeType::PhosphateFee},
    {"lime_fee", FeeType::LimeFee},
};
// Plain ints because the value goes into reportBy, which holds one of the ReportingRules
// frequencies.
const Names<int> frequencyNames{
    {"monthly", ReportingRules::Monthly},
    {"quarterly", ReportingRules::Quarterly},
    {"semiannual", ReportingRules::SemiAnnual},
    {"annual", ReportingRules::Annual},
};
const QStringList statuses{QStringLiteral("verified"), QStringLiteral("dated"),
                           QStringLiteral("disputed"), QStringLiteral("unverified")};

// Quotes the state, the kind, the column's name and its text. Being noreturn, it lets named and
// dueOf end in a call to it without a return value.
[[noreturn]] void refuse(const RuleTexts& texts, int column, const QString& expected) {
    throw store::Error(
        QStringLiteral("The rule %1 %2: %3 \"%4\" is not %5.")
            .arg(texts[0], texts[1], QLatin1String(rulesColumns[column]), texts[column], expected));
}

// The match is exact, including case. On a miss the loop has collected all the names, and the
// error lists them as the accepted values.
template <typename T> T named(const RuleTexts& texts, int column, const Names<T>& names) {
    QStringList known;
    for (const auto& [name, value] : names) {
        if (texts[column] == QLatin1String(name))
            return value;
        known << QLatin1String(name);
    }
    refuse(texts, column, QStringLiteral("one of ") + known.join(QStringLiteral(", ")));
}

template <typename T> QString nameOf(T value, const Names<T>& names) {
    for (const auto& [name, known] : names) {
        if (known == value)
            return QLatin1String(name);
    }
    return {};
}

double money(const RuleTexts& texts, int column, const QString& text) {
    static const QRegularExpression plain(QStringLiteral(R"(^\d+(\.\d+)?$)"));
    if (!plain.match(text).hasMatch())
        refuse(texts, column, QStringLiteral("a plain non-negative number"));
    return text.toDouble();
}

void requireEmpty(const RuleTexts& texts, std::initializer_list<int> columns) {
    for (int column : columns) {
        if (!texts[column].isEmpty())
            refuse(texts, column, QStringLiteral("empty for this rule"));
    }
}

DueRule dueOf(const RuleTexts& texts) {
    static const QRegularExpression days(QStringLiteral(R"(^(\d{1,3}) days?$)"));
    static const QRegularExpression months(
        QStringLiteral(R"(^(\d{1,2}) months? (day (\d{1,2})|last day)$)"));
    DueRule rule;
    if (const QRegularExpressionMatch m = days.match(texts[4]); m.hasMatch()) {
        rule.daysAfter = m.captured(1).toInt();
        // "0 days" falls through to the refusal, because dueAfter takes a daysAfter above 0 as the
        // sign that the rule counts in days.
        if (rule.daysAfter > 0)
            return rule;
    } else if (const QRegularExpressionMatch n = months.match(texts[4]); n.hasMatch()) {
        rule.monthsAfter = n.captured(1).toInt();
        // "1 month last day" leaves the third group empty and gives day 0, while "1 month day 15"
        // gives 15.
        rule.day = n.captured(3).isEmpty() ? 0 : n.captured(3).toInt();
        // Looks at the captured text as well as the number, so that a typed "day 0" is refused
        // rather than read as the last day.
        if (rule.monthsAfter > 0 && (n.captured(3).isEmpty() || (rule.day >= 1 && rule.day <= 31)))
            return rule;
    }
    refuse(texts, 4, QStringLiteral("\"N days\", \"N months day D\" or \"N months last day\""));
}

PenaltyRule penaltyOf(const RuleTexts& texts) {
    // Groups 1 to 3 are the percentage, the minimum and the monthly percentage; group 4 is a flat
    // sum, which stands alone. "10% or 25 + 1.5%/month" gives 10, 25 and 1.5, and "50" gives only
    // a flat 50.
    static const QRegularExpression shape(QStringLiteral(
        R"(^(?:(\d+(?:\.\d+)?)%(?: or (\d+(?:\.\d+)?))?(?: \+ (\d+(?:\.\d+)?)%/month)?|(\d+(?:\.\d+)?))$)"));
    const QRegularExpressionMatch m = shape.match(texts[4]);
    if (!m.hasMatch())
        refuse(texts, 4, QStringLiteral("\"P%\", \"P% or M\", \"P% or M + Q%/month\" or \"M\""));
    PenaltyRule rule;
    rule.percent = m.captured(1).toDouble();
    rule.minimum = m.captured(2).toDouble();
    rule.monthlyPercent = m.captured(3).toDouble();
    rule.flat = m.captured(4).toDouble();
    return rule;
}

// Rounds for display only: a rate of 0.333 reads "$0.33" while the rule keeps the full amount.
QString moneyText(double amount) {
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

QString ordinal(int day) {
    const int lastTwo = day % 100;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" despite their last digit, so 11 gives "11th" but 21 gives "21st".
    if (lastTwo < 11 || lastTwo > 13) {
        if (day % 10 == 1)
            suffix = "st";
        else if (day % 10 == 2)
            suffix = "nd";
        else if (day % 10 == 3)
            suffix = "rd";
    }
    return QString::number(day) + QLatin1String(suffix);
}

} // namespace

QString FeeTypeName(FeeType fee) {
    switch (fee) {
    case FeeType::TonnageTax:
        return QStringLiteral("Tonnage Tax");
    case FeeType::InspectionFee:
        // Leaves the switch for the return at the end, which also gives a value outside the enum a
        // name.
        break;
    case FeeType::NitrogenFee:
        return QStringLiteral("Nitrogen Fee");
    case FeeType::PhosphateFee:
        return QStringLiteral("Phosphate Fee");
    case FeeType::LimeFee:
        return QStringLiteral("Lime Fee");
    }
    return QStringLiteral("Inspection Fee");
}

QString ProductClassText(ProductClass cls) {
    switch (cls) {
    case ProductClass::All:
        return QStringLiteral("every product");
    case ProductClass::Nitrogen:
        return QStringLiteral("products with nitrogen");
    case ProductClass::Phosphate:
        return QStringLiteral("products with phosphate and no nitrogen");
    case ProductClass::SoilAmendment:
        return QStringLiteral("soil amendment");
    case ProductClass::AnhydrousAmmonia:
        return QStringLiteral("anhydrous ammonia");
    // The remaining classes read well enough under their table names, such as "gypsum" or
    // "manure".
    default:
        return nameOf(cls, classNames);
    }
}

QDate DueRule::dueAfter(const QDate& periodEnd) const {
    if (daysAfter > 0)
        return periodEnd.addDays(daysAfter);
    const QDate month = QDate(periodEnd.year(), periodEnd.month(), 1).addMonths(monthsAfter);
    const int last = month.daysInMonth();
    // A day past the month's end becomes its last day. For a period ending 31 December, 2 months
    // and day 30 lead to February, and in a year when it has 28 days the report is due on the
    // 28th.
    return QDate(month.year(), month.month(), day == 0 ? last : std::min(day, last));
}

// Addresses are separated by semicolons and blank pieces are dropped, so a source of only ";" or
// spaces counts as none when ParseStateRule asks for one.
QStringList StateRule::sources() const {
    QStringList list;
    for (const QString& address : source.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!address.trimmed().isEmpty())
            list << address.trimmed();
    }
    return list;
}

QString StateRule::text() const {
    switch (kind) {
    case RuleKind::Frequency:
        // Uses the table's own word, such as "quarterly", which the parse has already matched
        // against the frequency names.
        return QStringLiteral("reports %1").arg(value);
    case RuleKind::FirstMonth:
        // The C locale keeps the month's name English whatever the user's settings are.
        return QStringLiteral("the reporting year begins in %1")
            .arg(QLocale::c().monthName(firstMonth));
    case RuleKind::Due:
        if (due.daysAfter > 0)
            return QStringLiteral("due %1 days after the period").arg(due.daysAfter);
        // Month 1 and day 15 read "due the 15th of the month after the period's last month"; month
        // 2 and day 0 read "the last day of the 2nd month".
        return QStringLiteral("due the %1 of the %2 after the period's last month")
            .arg(due.day == 0 ? QStringLiteral("last day") : ordinal(due.day),
                 due.monthsAfter == 1 ? QStringLiteral("month")
                                      : QStringLiteral("%1 month").arg(ordinal(due.monthsAfter)));
    case RuleKind::Rate:
        return nitrogenBase > 0
                   ? QStringLiteral("%1 %2 a ton of %3% nitrogen, prorated by the product's N")
                         .arg(FeeTypeName(fee).toLower(), moneyText(amount),
                              QString::number(nitrogenBase))
                   : QStringLiteral("%1 %2 a ton of %3")
                         .arg(FeeTypeName(fee).toLower(), moneyText(amount),
                              ProductClassText(productClass));
    case RuleKind::Minimum:
        return QStringLiteral("at least %1 a %2 (%3)")
            .arg(moneyText(amount), perYear ? QStringLiteral("year") : QStringLiteral("period"),
                 FeeTypeName(fee).toLower());
    case RuleKind::Threshold:
        return QStringLiteral("nothing is due when a period's fees are %1 %2")
            .arg(upTo ? QStringLiteral("at most") : QStringLiteral("less than"), moneyText(amount));
    case RuleKind::Allowance:
        return QStringLiteral("the first %1 tons of a period are not charged")
            .arg(QString::number(amount));
    case RuleKind::Exempt:
        return QStringLiteral("tonnage whose tax another firm pays (tax code 2) is reported, "
                              "not charged");
    case RuleKind::Penalty:
        // A flat penalty replaces the percentage form. Otherwise 10, 25 and 1.5 read "late: 10% of
        // the amount owed or $25.00, whichever is more, plus 1.5% a month".
        if (penalty.flat > 0)
            return QStringLiteral("late: %1").arg(moneyText(penalty.flat));
        return QStringLiteral("late: %1% of the amount owed%2%3")
            .arg(QString::number(penalty.percent),
                 penalty.minimum > 0
                     ? QStringLiteral(" or %1, whichever is more").arg(moneyText(penalty.minimum))
                     : QString(),
                 penalty.monthlyPercent > 0
                     ? QStringLiteral(", plus %1% a month").arg(penalty.monthlyPercent)
                     : QString());
    case RuleKind::TonsRounding:
        return decimals == 0 ? QStringLiteral("tons in whole tons")
                             : QStringLiteral("tons with %1 decimals").arg(decimals);
    case RuleKind::ZeroReport:
        break;
    }
    return QStringLiteral("a report for every period, also without sales");
}

// The texts are in column order: state, kind, class, fee, value, basis, status, day checked,
// source and note. Nothing is returned unless the whole row passes.
StateRule ParseStateRule(const RuleTexts& texts) {
    static const QRegularExpression stateId(QStringLiteral("^[A-Z]{2}$"));
    if (!stateId.match(texts[0]).hasMatch())
        refuse(texts, 0, QStringLiteral("two capital letters"));
    StateRule rule;
    rule.state = texts[0];
    rule.kind = named(texts, 1, ruleNames);
    rule.value = texts[4];
    rule.basis = texts[5];
    rule.status = texts[6];
    if (!statuses.contains(rule.status))
        refuse(texts, 6, QStringLiteral("one of ") + statuses.join(QStringLiteral(", ")));
    // An impossible day such as 30 February gives an invalid date and is refused like a badly
    // written one.
    rule.checked = QDate::fromString(texts[7], QStringLiteral("yyyy-MM-dd"));
    if (!rule.checked.isValid())
        refuse(texts, 7, QStringLiteral("a date YYYY-MM-DD"));
    rule.source = texts[8];
    if (rule.sources().isEmpty() && rule.status != u"unverified")
        refuse(texts, 8, QStringLiteral("an address (only an unverified rule has none)"));
    rule.note = texts[9];

    switch (rule.kind) {
    case RuleKind::Frequency:
        requireEmpty(texts, {2, 3, 5});
        rule.reportBy = named(texts, 4, frequencyNames);
        break;
    // The braces confine isNumber to this case; without them the later case labels would jump past
    // its initialization, which does not compile.
    case RuleKind::FirstMonth: {
        requireEmpty(texts, {2, 3, 5});
        bool isNumber = false;
        rule.firstMonth = texts[4].toInt(&isNumber);
        if (!isNumber || rule.firstMonth < 1 || rule.firstMonth > 12)
            refuse(texts, 4, QStringLiteral("a month 1 to 12"));
        break;
    }
    case RuleKind::Due:
        requireEmpty(texts, {2, 3, 5});
        rule.due = dueOf(texts);
        break;
    case RuleKind::Rate:
        rule.productClass = named(texts, 2, classNames);
        rule.fee = named(texts, 3, feeNames);
        rule.amount = money(texts, 4, texts[4]);
        // "N 82" sets the nitrogen content the rate is quoted for, which makes it a prorated rate;
        // "ton" leaves nitrogenBase alone.
        if (texts[5] == u"N 82")
            rule.nitrogenBase = 82;
        else if (texts[5] != u"ton")
            refuse(texts, 5, QStringLiteral("\"ton\" or \"N 82\""));
        // Proration goes by the product's N, so a prorated rate on another class is refused. The
        // message points at the class column, not the basis.
        if (rule.nitrogenBase > 0 && rule.productClass != ProductClass::Nitrogen)
            refuse(texts, 2, QStringLiteral("nitrogen, as a prorated rate needs"));
        break;
    case RuleKind::Minimum:
        requireEmpty(texts, {2});
        rule.fee = named(texts, 3, feeNames);
        rule.amount = money(texts, 4, texts[4]);
        if (texts[5] != u"period" && texts[5] != u"year")
            refuse(texts, 5, QStringLiteral("\"period\" or \"year\""));
        rule.perYear = texts[5] == u"year";
        break;
    case RuleKind::Threshold:
        requireEmpty(texts, {2, 3});
        rule.amount = money(texts, 4, texts[4]);
        if (texts[5] != u"period up to" && texts[5] != u"period below")
            refuse(texts, 5, QStringLiteral("\"period up to\" or \"period below\""));
        // Decides the case where the fees equal the amount: at a threshold of 10, fees of exactly
        // 10 are not due with "period up to" but are due with "period below".
        rule.upTo = texts[5] == u"period up to";
        break;
    case RuleKind::Allowance:
        requireEmpty(texts, {2, 3});
        rule.amount = money(texts, 4, texts[4]);
        if (texts[5] != u"period")
            refuse(texts, 5, QStringLiteral("\"period\""));
        break;
    case RuleKind::Exempt:
        requireEmpty(texts, {2, 3, 5});
        // One fixed text is accepted, since the wording in text speaks of tax code 2 and the rule
        // keeps no code of its own.
        if (texts[4] != u"tax code 2")
            refuse(texts, 4, QStringLiteral("\"tax code 2\""));
        break;
    case RuleKind::Penalty:
        requireEmpty(texts, {2, 3, 5});
        rule.penalty = penaltyOf(texts);
        break;
    case RuleKind::TonsRounding: {
        requireEmpty(texts, {2, 3, 5});
        bool isNumber = false;
        rule.decimals = texts[4].toInt(&isNumber);
        // isNumber is needed because toInt gives 0 for text that is no number, and 0 is a valid
        // count here, meaning whole tons.
        if (!isNumber || rule.decimals < 0 || rule.decimals > 3)
            refuse(texts, 4, QStringLiteral("a number of decimals 0 to 3"));
        break;
    }
    case RuleKind::ZeroReport:
        requireEmpty(texts, {2, 3, 5});
        // The rule's presence is what counts: zeroReportRequired only asks whether one exists, so
        // a value other than "required" must not get through.
        if (texts[4] != u"required")
            refuse(texts, 4, QStringLiteral("\"required\""));
        break;
    }
    return rule;
}
