#pragma once

#include "store/FieldDef.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace store {

class Record;

// A filter expression: comparisons of a field with a value joined by "and", as in
//   [StoreID] = '0S1001' and [FirmType] = 3
//   StoreID='0S1001' and State='AL'
//   [FERT_N] > 0
// A field is named in square brackets or plainly; a text value stands in single quotes with
// an inner quote doubled; a number stands plain. Values are data: nothing is evaluated.
class Filter {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    // Throws store::Error with the position of the fault when the text is malformed.
    static Filter parse(const QString& text);
    // Quotes a text value for a filter expression: O'Neil becomes 'O''Neil'.
    static QString quoted(const QString& value);

    bool isEmpty() const { return m_conditions.empty(); }

    // Resolves field names against a table's fields; throws store::Error for an unknown
    // field or a value that the field's type cannot hold.
    void bind(const std::vector<FieldDef>& fields,
              const std::function<int(QStringView)>& fieldIndex);
    bool matches(const Record& record) const;
    // The positions of the fields the bound filter tests.
    std::vector<int> fieldIndexes() const;

private:
    struct Condition {
        QString field;
        Op op = Op::Equal;
        QString valueText;
        bool valueIsNumber = false;
        // bound
        int index = -1;
        bool numeric = false;
        QByteArray textValue;
        double numberValue = 0;
    };
    bool test(const Condition& c, const Record& record) const;
    std::vector<Condition> m_conditions;
    bool m_bound = false;
};

} // namespace store
