#include "rules/ReportSelection.h"

#include "data/TuData.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "store/RowRef.h"

#include <algorithm>
#include <optional>

namespace {

// Writes the report key of a sale's texts into key: state, period, the fertilizer year's last
// two characters and the store.
template <class Key, class Text>
void writeReportKey(Key& key, Text state, Text period, Text fertYear, Text store) {
    key.clear();
    key += state;
    key += period;
    // The min keeps last() in range for a year text of fewer than two characters: "1516" adds
    // "16", "6" adds "6" and an empty text adds nothing.
    key += fertYear.last(std::min<qsizetype>(2, fertYear.size()));
    key += store;
}

// The fields of a sale that make its report key: state, period, the fertilizer year's last
// two digits and the store.
struct ReportKeyFields {
    // The names are looked up once here, so a walk over many sales can read by index.
    explicit ReportKeyFields(const store::Table& sales)
        : state(sales.requireField(u"STATE")), period(sales.requireField(u"PERIOD")),
          fertYear(sales.requireField(u"FERTYEAR")), store(sales.requireField(u"StoreID")) {}
    int state, period, fertYear, store;
    std::vector<int> all() const { return {state, period, fertYear, store}; }

    // The key as the sale's stored bytes, written into key.
    void write(const store::RowRef& sale, QByteArray& key) const {
        writeReportKey(key, sale.raw(state), sale.raw(period), sale.raw(fertYear), sale.raw(store));
    }
};

// toInt leaves 0 in number when the text is no integer, so the result must be tested before number
// is used.
bool readNumber(const QString& text, int& number) {
    bool ok = false;
    number = text.toInt(&ok);
    return ok;
}

} // namespace

namespace {

// The store of a party that is a firm's shipper ID, else the party itself.
QString storeOfParty(const TuData& data, const QString& party) {
    const std::vector<store::Record> firms =
        data.Firm.rowsHolding(QStringLiteral("FirmShipperID"), {party});
    if (!firms.empty()) {
        const QString store = store::RowRef(&data.Firm, &firms.front()).text(u"StoreID");
        if (!store.isEmpty())
            return store;
    }
    return party;
}

// Whether the period holds a stored sale, asked of the file where it can be.
bool holdsSales(TuData& data, const Period& period) {
    return StoredSales(data).table().holdsRow(
        QStringLiteral("StoreID;State;Period;FertYear"),
        {period.storeId, period.state, period.period, period.fertYear});
}

} // namespace

QString ReportLabel(TuData& data, const QString& key) {
    const QString party = storeOfParty(data, key.mid(6, 6));
    const QString state = key.left(2);
    const std::optional<ReportingRules> rules = RulesOfState(data, state);
    if (!rules)
        return key;
    int period = 0;
    int year = 0;
    if (!readNumber(key.mid(2, 2), period) || !readNumber(key.mid(4, 2), year))
        return key;
    // "16" is the state's fertilizer year that ends in 2016: "1516", or "1616" when the
    // state's year starts in January.
    return HistoryText(party, state, *rules, period, FertYearEndingIn(*rules, year));
}

QString HistoryText(const QString& party, const QString& state, const ReportingRules& rules,
                    int period, QStringView fertYear) {
    return party + QStringLiteral(" in ") + state + QStringLiteral("  ") +
           PeriodRangeText(rules, period, fertYear);
}

QStringList ReportHistory(TuData& data) {
    QStringList history;
    for (const StoredPeriodKey& key : StoredPeriodKeys(data)) {
        const std::optional<Period> stored =
            StoredPeriodOf(data, storeOfParty(data, key.storeId), key.state, key.fertYear,
                           key.period, key.saleDate);
        QString label;
        if (stored) {
            label = stored->historyText;
        } else {
            // A period the state's rules cannot name is listed by its report key.
            writeReportKey(label, QStringView(key.state), QStringView(key.period),
                           QStringView(key.fertYear), QStringView(key.storeId));
            label = ReportLabel(data, label);
        }
        if (!history.contains(label))
            history.append(label);
    }
    return history;
}

bool ReportHistoryHolds(TuData& data, const QString& historyText) {
    if (const std::optional<Period> named = ParsePeriod(data, historyText, QString())) {
        // The key its sales would have, built as the history builds it from their texts.
        QString key;
        writeReportKey(key, QStringView(named->state), QStringView(named->period),
                       QStringView(named->fertYear), QStringView(named->storeId));
        if (ReportLabel(data, key) == historyText && holdsSales(data, *named))
            return true;
    }
    return ReportHistory(data).contains(historyText);
}

std::optional<Period> PeriodOfText(TuData& data, const QString& historyText) {
    const std::optional<Period> named = ParseHistoryText(data, historyText);
    if (!named)
        return std::nullopt; // not a history text, or of a state the table lacks
    const bool asNamed = named->historyText == historyText;
    if (asNamed && holdsSales(data, *named))
        return named;
    for (const StoredPeriodKey& key : StoredPeriodKeys(data)) {
        std::optional<Period> stored =
            StoredPeriodOf(data, key.storeId, key.state, key.fertYear, key.period, key.saleDate);
        if (stored && stored->historyText == historyText)
            return stored;
    }
    return asNamed ? named : std::nullopt;
}

QString SafeReportBaseName(const QString& baseName) {
    QString safe = baseName;
    // Each UTF-16 unit is judged alone, so a character stored as a surrogate pair becomes two
    // underscores and the length stays the same.
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        const bool letterOrDigit =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!letterOrDigit)
            c = QLatin1Char('_');
    }
    return safe;
}

QString ReportFileExtension(ReportFileKind kind) {
    switch (kind) {
    case ReportFileKind::Std:
        return QStringLiteral(".txt");
    case ReportFileKind::Csv:
        return QStringLiteral(".csv");
    case ReportFileKind::AgXml:
        break;
    }
    return QStringLiteral(".xml");
}

QString ReportFilePath(const TuData& data, const QString& baseName, ReportFileKind kind) {
    // UsrPath is joined as it stands, so it must already end in a separator. Passing an already
    // converted name through SafeReportBaseName again changes nothing.
    return data.UsrPath + SafeReportBaseName(baseName) + ReportFileExtension(kind);
}
