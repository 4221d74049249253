/*
 * Sums sales into one row per county, code and grade, then prints the rows or writes them to a
 * table. A sale enters through AddToReport, which finds its row by the stored bytes when it can
 * and by the report texts otherwise, then adds the tons with addTons. PrintReport and WriteTo read
 * the finished rows in the order they were first met. PrintReport starts a new total whenever the
 * county key changes, so sales have to be added grouped by county for each county to get a single
 * total.
 */
#include "rules/TonnageReport.h"

#include "data/DealerLocale.h"
#include "rules/TextLine.h"
#include "store/Table.h"
#include "store/TableScopes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int amountWidth = 9;
constexpr int gradeWidth = 8;
constexpr int totalLabelWidth = 17;

// Text longer than the width loses its end, so that the columns after it stay in place.
QString rightAligned(const QString& text, int width) {
    if (text.size() > width)
        return text.left(width);
    return QString(width - text.size(), u' ') + text;
}

QString leftAligned(const QString& text, int width) {
    if (text.size() > width)
        return text.left(width);
    return text + QString(width - text.size(), u' ');
}

using Amounts = std::array<double, 6>; // total, bag, bulk, liquid, farm, non-farm

QString amountsText(const Amounts& amounts, int decimals, int width) {
    QString text;
    for (double amount : amounts)
        text += AmountText(amount, decimals, width);
    return text;
}

// The heading over amount columns `wider` characters wider than nine.
QString headingLine(int wider) {
    // The widths add up to 71 plus six times `wider`, as do a 17-character label and six columns
    // of 9 + `wider`, so the heading ends where the last amount column ends. Changing a label or
    // column width means changing these too.
    return rightAligned(QStringLiteral("Code"), 5) + rightAligned(QStringLiteral("Grade"), 10) +
           rightAligned(QStringLiteral("Total"), 10 + wider) +
           rightAligned(QStringLiteral("Bag"), 10 + wider) +
           rightAligned(QStringLiteral("Bulk"), 10 + wider) +
           rightAligned(QStringLiteral("Liquid"), 10 + wider) +
           rightAligned(QStringLiteral("Farm"), 6 + wider) +
           rightAligned(QStringLiteral("NonFarm"), 10 + wider);
}

// Only one leading zero is dropped: "005" takes "00" as its whole part, leaves "0" and adds ".5".
// A text of two characters has no decimal to add.
void appendNutrient(QString& out, QStringView stored) {
    QStringView whole = stored.left(2);
    if (whole.startsWith(u'0'))
        whole = whole.mid(1);
    out.append(whole);
    if (stored.size() >= 3 && stored[2] != u'0') {
        out.append(u'.');
        out.append(stored[2]);
    }
}

QString joinedUtf8(std::initializer_list<QByteArrayView> parts) {
    TextLine line;
    for (QByteArrayView part : parts)
        line.appendUtf8(part);
    return line.text();
}

// A container outside 1 to 3, or a use below 1, counts in the total alone, so the split columns
// may add up to less than the total.
void addTons(TonnageSums::Row& row, int use, int container, double tons) {
    row.total += tons;
    if (container == 1)
        row.bag += tons;
    else if (container == 2)
        row.bulk += tons;
    else if (container == 3)
        row.liquid += tons;
    if (use == 1)
        row.farm += tons;
    else if (use >= 2)
        row.nonFarm += tons;
}

} // namespace

QString NutrientText(QStringView stored) {
    QString text;
    appendNutrient(text, stored);
    return text;
}

QString ReportGradeText(QStringView n, QStringView p, QStringView k) {
    QString grade;
    // Three nutrients of four characters and two hyphens, as "12.5-12.5-12.5", take 14 characters
    // and fit in the 16 reserved.
    grade.reserve(2 * gradeWidth);
    appendNutrient(grade, n);
    grade.append(u'-');
    appendNutrient(grade, p);
    grade.append(u'-');
    appendNutrient(grade, k);
    if (grade.size() < gradeWidth)
        grade.insert(0, QString(gradeWidth - grade.size(), u' '));
    return grade;
}

QString AmountText(double amount, int decimals, int width) {
    if (decimals != 2) {
        // Halves away from zero, as a state's form rounds them.
        const double scale = std::pow(10.0, decimals);
        // The 1e-9 lifts a half that binary arithmetic left slightly low: with no decimals,
        // 2.4999999999 becomes 3.0000000009 before the floor and gives 3, not 2.
        amount = std::floor(amount * scale + 0.5 + 1e-9) / scale;
    }
    return dealerLocale().toString(amount, 'f', decimals).rightJustified(width, u' ');
}

void TonnageSums::AddToReport(QStringView state, int use, int container, double tons, QStringView k,
                              QStringView p, QStringView n, QStringView code, QStringView county) {
    // The UTF-8 copies are temporaries that live until this call returns, so the views of them
    // must not be kept by the called function.
    AddToReport(QByteArrayView(state.toUtf8()), use, container, tons, k.toUtf8(), p.toUtf8(),
                n.toUtf8(), code.toUtf8(), county.toUtf8());
}

void TonnageSums::AddToReport(QByteArrayView state, int use, int container, double tons,
                              QByteArrayView k, QByteArrayView p, QByteArrayView n,
                              QByteArrayView code, QByteArrayView county) {
    // Sales with the same stored texts share a row without building its key again.
    StoredKey stored;
    const bool cacheable = makeStoredKey(stored, {state, county, code, n, p, k});
    if (cacheable) {
        const auto known = m_rowOfStored.constFind(stored);
        if (known != m_rowOfStored.cend()) {
            addTons(m_rows[known.value()], use, container, tons);
            return;
        }
    }
    // Different stored texts can give one grade: "05" and "050" both print as "5". The row is
    // therefore found by its report texts here, and several stored keys may lead to the same
    // index.
    const QString grade = ReportGradeText(joinedUtf8({n}), joinedUtf8({p}), joinedUtf8({k}));
    const size_t index = rowFor(joinedUtf8({state, county}), joinedUtf8({code}), grade);
    // An index is kept, not a pointer, because a later push_back may move the rows.
    if (cacheable)
        m_rowOfStored.insert(stored, index);
    addTons(m_rows[index], use, container, tons);
}

// Each part costs its bytes and one for its length, so six parts leave 42 of the 48 bytes for
// text. The lengths keep "1", "23" apart from "12", "3". On false the key is partly filled and
// must not be used; the caller then goes through rowFor for that sale.
bool TonnageSums::makeStoredKey(StoredKey& key, std::initializer_list<QByteArrayView> parts) {
    for (QByteArrayView part : parts) {
        if (part.size() > 255 || key.size + 1 + part.size() > int(key.bytes.size()))
            return false;
        key.bytes[size_t(key.size++)] = char(part.size());
        std::copy(part.begin(), part.end(), key.bytes.begin() + key.size);
        key.size += int(part.size());
    }
    return true;
}

size_t TonnageSums::rowFor(const QString& countyKey, const QString& code, const QString& grade) {
    QString key;
    key.reserve(countyKey.size() + code.size() + grade.size() + 2);
    // The separator keeps a code's last characters from being taken for the start of the grade.
    key.append(countyKey).append(u'\x1f').append(code).append(u'\x1f').append(grade);
    const auto known = m_rowOfKey.constFind(key);
    if (known != m_rowOfKey.cend())
        return known.value();
    // The size before push_back is the index the new row gets, so this line has to come before the
    // next.
    m_rowOfKey.insert(key, m_rows.size());
    m_rows.push_back(Row{countyKey, code, grade});
    return m_rows.size() - 1;
}

void TonnageSums::WriteTo(store::Table& report) const {
    store::BulkAppend bulk(report);
    // The fields are looked up once, ahead of the loop, and then serve every row appended.
    store::FieldRef countyKey = report.field(u"CountyKey");
    store::FieldRef code = report.field(u"Code");
    store::FieldRef grade = report.field(u"Grade");
    store::FieldRef total = report.field(u"Total");
    store::FieldRef bag = report.field(u"Bag");
    store::FieldRef bulkTons = report.field(u"Bulk");
    store::FieldRef liquid = report.field(u"Liquid");
    store::FieldRef farm = report.field(u"Farm");
    store::FieldRef nonFarm = report.field(u"NonFarm");
    for (const Row& row : m_rows) {
        report.append();
        countyKey.setText(row.countyKey);
        code.setText(row.code);
        grade.setText(row.grade);
        total.setDouble(row.total);
        bag.setDouble(row.bag);
        bulkTons.setDouble(row.bulk);
        liquid.setDouble(row.liquid);
        farm.setDouble(row.farm);
        nonFarm.setDouble(row.nonFarm);
        report.post();
    }
}

QString ReportTitle(const QString& stateName) {
    return QString(16, u' ') + stateName + QStringLiteral(" Tonnage Report");
}

QStringList PrintReport(const TonnageSums& sums, const QString& stateName,
                        const store::Table& counties, int decimals) {
    const auto countyName = [&counties](const QString& key) {
        return counties.lookup(QStringLiteral("COUNTYKEY"), key, QStringLiteral("COUNTYNAME"));
    };
    // Every line as its label and its amounts first: the amount columns are as wide as the
    // longest amount needs, with a blank before it, so that a large total is never cut.
    std::vector<std::pair<QString, Amounts>> lines;
    // The sums take the unrounded tons and only the printing rounds. With no decimals two rows of
    // 0.5 each print as 1, and their total prints as 1 as well.
    Amounts countySums{};
    Amounts stateSums{};
    // Ends a run of rows: its total line is added before its sums go into the state's and are
    // cleared for the next run. The label holds 17 characters, which leaves 11 for the name after
    // "Total ".
    const auto closeCounty = [&](const QString& name) {
        lines.emplace_back(leftAligned(QStringLiteral("Total ") + name, totalLabelWidth),
                           countySums);
        for (size_t i = 0; i < stateSums.size(); ++i)
            stateSums[i] += countySums[i];
        countySums = {};
    };

    const std::vector<TonnageSums::Row>& rows = sums.rows();
    QString currentKey;
    QString currentName;
    if (!rows.empty()) {
        currentKey = rows.front().countyKey;
        currentName = countyName(currentKey);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const TonnageSums::Row& row = rows[i];
        // The order has to match that of the columns in headingLine.
        const Amounts amounts{row.total, row.bag, row.bulk, row.liquid, row.farm, row.nonFarm};
        for (size_t a = 0; a < amounts.size(); ++a)
            countySums[a] += amounts[a];
        // 5 and 12 characters make 17, the width of a total's label, so the amounts of both kinds
        // of line stand under each other.
        lines.emplace_back(rightAligned(row.code, 5) + rightAligned(row.grade, 12), amounts);
        // Looking ahead closes a county only when another follows; the last one is closed after
        // the loop, which also gives the total line when there are no rows.
        if (i + 1 < rows.size() && rows[i + 1].countyKey != currentKey) {
            closeCounty(currentName);
            currentKey = rows[i + 1].countyKey;
            currentName = countyName(currentKey);
        }
    }
    closeCounty(currentName);
    lines.emplace_back(leftAligned(QStringLiteral("Total ") + stateName, totalLabelWidth),
                       stateSums);

    int width = amountWidth;
    for (const auto& line : lines) {
        // Width 0 measures the text without padding. "123,456.70" has ten characters, so every
        // column becomes 11 wide and the heading columns grow by 2.
        for (double amount : line.second)
            width = std::max(width, int(AmountText(amount, decimals, 0).size()) + 1);
    }
    QStringList printed;
    if (!rows.empty())
        printed << ReportTitle(stateName) << QString() << headingLine(width - amountWidth);
    for (const auto& [label, amounts] : lines)
        printed.append(label + amountsText(amounts, decimals, width));
    return printed;
}
