/*
 * Turns the stored sales into a list of report periods, and turns a chosen period text back into a
 * filter on the sales table and a report file name. One way runs from a sale's four key fields
 * through the report key to ReportLabel, the other through ParsePeriod to SelectReport. Both work
 * on the shared cursors and filters of TuData's tables: the reporting rules come from the current
 * row of the states table, so SelectState has to succeed before that row is read.
 */
#include "rules/ReportSelection.h"

#include "data/TuData.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "store/Filter.h"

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

QString reportKeyOf(const store::RowRef& sale) {
    QByteArray key;
    ReportKeyFields(*sale.table()).write(sale, key);
    return QString::fromUtf8(key);
}

// toInt leaves 0 in number when the text is no integer, so the result must be tested before number
// is used.
bool readNumber(const QString& text, int& number) {
    bool ok = false;
    number = text.toInt(&ok);
    return ok;
}

} // namespace

QString ReportLabel(TuData& data, const QString& key) {
    QString party = key.mid(6, 6);
    if (data.Firm.active()) {
        const QString store =
            data.Firm.lookup(QStringLiteral("FirmShipperID"), party, QStringLiteral("StoreID"));
        if (!store.isEmpty())
            party = store;
    }
    const QString state = key.left(2);
    // ReportingRulesOf below reads the current row, so the cursor must stand on the key's state
    // first.
    if (!SelectState(data.cStates, state))
        return key;
    int period = 0;
    int year = 0;
    if (!readNumber(key.mid(2, 2), period) || !readNumber(key.mid(4, 2), year))
        return key;
    // "16" is the state's fertilizer year that ends in 2016: "1516", or "1616" when the
    // state's year starts in January.
    const ReportingRules rules = ReportingRulesOf(data.cStates.current());
    return HistoryText(party, state, rules, period, FertYearEndingIn(rules, year));
}

QString HistoryText(const QString& party, const QString& state, const ReportingRules& rules,
                    int period, QStringView fertYear) {
    return party + QStringLiteral(" in ") + state + QStringLiteral("  ") +
           PeriodRangeText(rules, period, fertYear);
}

QString ReportKeyOfSale(const TuData& data) {
    return reportKeyOf(data.UFTRS.current());
}

QStringList ReportHistory(TuData& data) {
    store::Table& sales = data.UFTRS;
    if (!sales.active())
        sales.open();
    QStringList history;
    sales.disableControls();
    try {
        // The filter text is kept and only filtering is switched off, so the call after the walk
        // can turn the same selection on again.
        refilter(sales, sales.filter(), false);
        const ReportKeyFields fields(sales);
        QByteArray key;
        QByteArray lastKey;
        bool any = false;
        // The walk is given the whole FERTYEAR but the key keeps two digits, so neighbouring sales
        // of 1516 and 1616 share one key; the comparison with the last key lists them once.
        sales.forEachShownRun(fields.all(), [&](const store::RowRef& sale) {
            fields.write(sale, key);
            if (!any || key != lastKey)
                history.append(ReportLabel(data, QString::fromUtf8(key)));
            any = true;
            // Swapping hands the older buffer to the next sale, where write clears it before
            // filling, so no key is copied.
            std::swap(key, lastKey);
        });
        // As before the walk: filtered by the last selection when there are sales.
        refilter(sales, sales.filter(), !history.isEmpty());
        sales.first();
    } catch (...) {
        // The failing path has to enable the controls too, to balance disableControls.
        sales.enableControls();
        throw;
    }
    sales.enableControls();
    return history;
}

bool ReportHistoryHolds(TuData& data, const QString& historyText) {
    if (const std::optional<Period> named = ParsePeriod(data, historyText, QString())) {
        store::Table& sales = data.UFTRS;
        if (!sales.active())
            sales.open();
        // The key its sales would have, built as the history builds it from their texts.
        QString key;
        writeReportKey(key, QStringView(named->state), QStringView(named->period),
                       QStringView(named->fertYear), QStringView(named->storeId));
        // The rebuilt label must equal the text before the table is searched, since a text can
        // parse as a period and still differ from the spelling the history uses.
        if (ReportLabel(data, key) == historyText &&
            sales.holdsRow(QStringLiteral("StoreID;State;Period;FertYear"),
                           {named->storeId, named->state, named->period, named->fertYear}))
            return true;
    }
    return ReportHistory(data).contains(historyText);
}

ReportSelection SelectReport(TuData& data, const QString& historyText) {
    ReportSelection selection;
    selection.baseName = historyText;
    const std::optional<Period> named = ParsePeriod(data, historyText, QString());
    // Both tests come before the current store and the sales filter are changed; a refused text
    // returns with baseName alone filled in.
    if (!named || !SelectState(data.cStates, named->state))
        return selection;
    const QString& storeId = named->storeId;
    const QString& state = named->state;
    const QString& period = named->period;
    const QString& fertYear = named->fertYear;

    data.firms.CurrentStoreID = storeId;
    refilter(data.UFTRS, PeriodSalesFilter(*named), true);
    data.UFTRS.first();

    selection.selected = true;
    selection.storeId = storeId;
    selection.state = state;
    selection.period = period;
    selection.fertYear = fertYear;
    selection.baseName = ReportFileBaseName(data, storeId, state, period, fertYear);
    return selection;
}

QString ShipperIDOf(TuData& data, const QString& storeId, const QString& /*state*/) {
    // The store's own record decides; a licence in the report's state does not.
    FirmRoutines& firms = data.firms;
    // locate sees only store records while this filter is on; AllFirms is set again below whether
    // or not a record was found.
    firms.FilterFirms(StoreFirm);
    QString shipper;
    if (data.Firm.locate(QStringLiteral("StoreID"), storeId))
        shipper = data.Firm.text(u"FirmShipperID");
    firms.FilterFirms(AllFirms);
    return shipper.rightJustified(6, QLatin1Char('0'));
}

QString ReportFileBaseName(TuData& data, const QString& storeId, const QString& state,
                           const QString& period, const QString& fertYear) {
    // Padding to four characters first makes mid(2, 2) fit short years: "516" becomes "0516" and
    // gives "16".
    const QString year = fertYear.trimmed().rightJustified(4, QLatin1Char('0')).mid(2, 2);
    return SafeReportBaseName(state + period + year + ShipperIDOf(data, storeId, state));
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
