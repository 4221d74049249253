#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <initializer_list>
#include <vector>

namespace store {
class Table;
}

// The tonnage report of a report period: the tons summed by county, material code and grade,
// split by container (bag, bulk, liquid) and use (farm, non-farm), printed with county and
// state totals.

// The report text of a nutrient stored with one implied decimal: its first two characters
// without a leading "0", then a point and the third character unless that is "0"
// ("100" gives "10", "050" "5", "125" "12.5", "005" "0.5", "000" "0").
QString NutrientText(QStringView stored);

// The report grade: the report texts of N, P and K joined by "-", blanks in front up to 8
// characters ("   5-5-5").
QString ReportGradeText(QStringView n, QStringView p, QStringView k);

// An amount with two decimals and digit grouping in the dealer's number format, blank-filled
// in front to `width` characters and never cut (" 1,234.50", "123,456.70"). With other
// decimals, as a state's form wants tons, it is rounded to them, halves away from zero.
QString AmountText(double amount, int decimals = 2, int width = 9);

// The sums of the report, one row per county key, code and report grade, in the order first
// met (which, over the sales table, is its order). Adding finds a row through a hash, so the
// cost of a sale does not grow with the number of rows.
class TonnageSums {
public:
    struct Row {
        QString countyKey; // state and county number, as "AL077"
        QString code;
        QString grade; // report grade
        double total = 0;
        double bag = 0;
        double bulk = 0;
        double liquid = 0;
        double farm = 0;
        double nonFarm = 0;
    };

    // Adds the tons of a sale (texts as stored in the sales record) to the row of its county,
    // code and grade: to the total, to the bag, bulk or liquid tons for container 1, 2 or 3,
    // to the farm tons for use 1 and the non-farm tons for use 2 or above.
    void AddToReport(QStringView state, int use, int container, double tons, QStringView k,
                     QStringView p, QStringView n, QStringView code, QStringView county);
    // The same with the stored UTF-8 texts of a sales row.
    void AddToReport(QByteArrayView state, int use, int container, double tons, QByteArrayView k,
                     QByteArrayView p, QByteArrayView n, QByteArrayView code,
                     QByteArrayView county);

    const std::vector<Row>& rows() const { return m_rows; }

    // Appends one row of the report table per row of the sums, in order. The report table is
    // the one TuData::CreateReport makes, open.
    void WriteTo(store::Table& report) const;

private:
    // The stored texts of a sale that decide its row, each preceded by its length.
    struct StoredKey {
        std::array<char, 48> bytes{};
        int size = 0;
        bool operator==(const StoredKey&) const = default;
        friend size_t qHash(const StoredKey& key, size_t seed) {
            return qHashBits(key.bytes.data(), size_t(key.size), seed);
        }
    };
    static bool makeStoredKey(StoredKey& key, std::initializer_list<QByteArrayView> parts);
    size_t rowFor(const QString& countyKey, const QString& code, const QString& grade);

    std::vector<Row> m_rows;
    QHash<QString, size_t> m_rowOfKey;      // county key, code and report grade
    QHash<StoredKey, size_t> m_rowOfStored; // stored texts already met
};

// The title line of the printed report: 16 blanks, the state's name and " Tonnage Report".
QString ReportTitle(const QString& stateName);

// The printed report of the sums, line by line: the title (the state's name), an empty line
// and the heading before the first row, a detail line per row, a total line after each
// county's run of rows (its name from the county table, found by `COUNTYKEY`) and the state's
// total line. Sums without rows give only the two total lines. Amounts have the decimals given,
// in columns of nine characters, or as many more as the longest amount needs to keep a blank
// before it (the heading widens with them).
QStringList PrintReport(const TonnageSums& sums, const QString& stateName,
                        const store::Table& counties, int decimals = 2);
