/*
 * Turns a filter text into a list of conditions and tests records against it; a record matches
 * when all of them hold. parse() checks the grammar alone and knows no table. bind() then finds
 * the position of each field, settles whether its condition compares numbers or bytes, and
 * converts the value once, so that matches() has little to do per record. bind() therefore comes
 * before matches(), and again when the positions of the fields change.
 */
#include "store/Filter.h"

#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"

#include <string_view>

namespace store {
namespace {

bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    // Blank text gives no conditions and is no error.
    template <typename AddCondition> void run(AddCondition add) {
        skipBlanks();
        if (atEnd())
            return;
        for (;;) {
            add(condition());
            skipBlanks();
            if (atEnd())
                return;
            expectAnd();
            skipBlanks();
        }
    }

private:
    struct Parsed {
        QString field;
        Filter::Op op;
        QString value;
        bool isNumber;
    };

public:
    using Condition = Parsed;

private:
    Parsed condition() {
        Parsed c;
        c.field = fieldName();
        skipBlanks();
        c.op = comparison();
        skipBlanks();
        value(c);
        return c;
    }

    // A bracketed name runs to the next ']', so it may hold blanks but no ']'. A plain one ends at
    // the first character that is not a letter, number or underscore, such as the '=' in
    // StoreID='0S1001'.
    QString fieldName() {
        if (peek() == u'[') {
            const qsizetype start = m_pos;
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                fail(QStringLiteral("missing ']' after the field name"), start);
            const QString name = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
            if (name.isEmpty())
                fail(QStringLiteral("empty field name"), start);
            m_pos = close + 1;
            return name;
        }
        if (!atEnd() && isIdentifierStart(peek())) {
            const qsizetype start = m_pos;
            while (!atEnd() && isIdentifierChar(peek()))
                ++m_pos;
            return m_text.mid(start, m_pos - start);
        }
        fail(QStringLiteral("expected a field name"), m_pos);
    }

    Filter::Op comparison() {
        const QChar c = peek();
        const QChar d = m_pos + 1 < m_text.size() ? m_text.at(m_pos + 1) : QChar();
        // The two-character signs are tried first: otherwise <= would be read as < and its = taken
        // for the start of the value.
        if (c == u'<' && d == u'>')
            return m_pos += 2, Filter::Op::NotEqual;
        if (c == u'<' && d == u'=')
            return m_pos += 2, Filter::Op::LessEqual;
        if (c == u'>' && d == u'=')
            return m_pos += 2, Filter::Op::GreaterEqual;
        if (c == u'=')
            return m_pos += 1, Filter::Op::Equal;
        if (c == u'<')
            return m_pos += 1, Filter::Op::Less;
        if (c == u'>')
            return m_pos += 1, Filter::Op::Greater;
        fail(QStringLiteral("expected a comparison (=, <>, <, <=, >, >=)"), m_pos);
    }

    void value(Parsed& c) {
        const qsizetype start = m_pos;
        if (peek() == u'\'') {
            QString text;
            ++m_pos;
            for (;;) {
                if (atEnd())
                    fail(QStringLiteral("missing closing quote"), start);
                const QChar ch = m_text.at(m_pos++);
                if (ch == u'\'') {
                    // In 'O''Neil' the quote after O is followed by another, so one quote is kept
                    // and both are passed; the quote after l has none behind it and ends the text.
                    if (peek() == u'\'') {
                        text += u'\'';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                text += ch;
            }
            c.value = text;
            c.isNumber = false;
            return;
        }
        if (peek() == u'-' || peek() == u'+' || peek() == u'.' || peek().isDigit()) {
            ++m_pos;
            while (!atEnd() && (peek().isDigit() || peek() == u'.'))
                ++m_pos;
            const QString text = m_text.mid(start, m_pos - start);
            // A number has to end at a blank or at the end of the text, so 1e5 and 3and are
            // malformed.
            if (!atEnd() && !peek().isSpace())
                fail(QStringLiteral("malformed number"), start);
            // parseNumber() also takes the user's locale, where points may group digits; counting
            // the points turns away 1.234.567 whatever the locale.
            if (!value::parseNumber(text) || text.count(u'.') > 1 || text == u"." || text == u"-" ||
                text == u"+")
                fail(QStringLiteral("malformed number"), start);
            c.value = text;
            c.isNumber = true;
            return;
        }
        fail(QStringLiteral("expected a value (a number, or text in single quotes)"), start);
    }

    void expectAnd() {
        const qsizetype start = m_pos;
        // The character after the word is checked so that "andy" does not pass as "and", while
        // "and[State]" does.
        if (m_text.mid(m_pos, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 &&
            (m_pos + 3 >= m_text.size() || !isIdentifierChar(m_text.at(m_pos + 3)))) {
            m_pos += 3;
            skipBlanks();
            if (atEnd())
                fail(QStringLiteral("expected a comparison after 'and'"), m_pos);
            return;
        }
        fail(QStringLiteral("expected 'and' or the end of the filter"), start);
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void skipBlanks() {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // Positions count from 0 inside the parser and from 1 in the message: in State 'AL' the
    // missing comparison is noticed at 6 and reported at character 7.
    [[noreturn]] void fail(const QString& what, qsizetype at) const {
        throw Error(QStringLiteral("Invalid filter \"%1\": %2 at character %3")
                        .arg(m_text, what)
                        .arg(at + 1));
    }

    // Held by reference, so the text has to outlive the parser.
    const QString& m_text;
    qsizetype m_pos = 0;
};

template <typename T> bool compare(Filter::Op op, const T& a, const T& b) {
    switch (op) {
    case Filter::Op::Equal:
        return a == b;
    case Filter::Op::NotEqual:
        return a != b;
    case Filter::Op::Less:
        return a < b;
    case Filter::Op::LessEqual:
        return a <= b;
    case Filter::Op::Greater:
        return a > b;
    case Filter::Op::GreaterEqual:
        return a >= b;
    }
    return false;
}

// Lets compare() order texts by their unsigned bytes, which for UTF-8 is code point order: case
// counts, and '10' comes before '9'.
std::string_view view(QByteArrayView bytes) {
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace

Filter Filter::parse(const QString& text) {
    Filter filter;
    Parser parser(text);
    parser.run([&](const Parser::Condition& p) {
        Condition c;
        c.field = p.field;
        c.op = p.op;
        c.valueText = p.value;
        c.valueIsNumber = p.isNumber;
        filter.m_conditions.push_back(std::move(c));
    });
    return filter;
}

QString Filter::quoted(const QString& value) {
    QString text = value;
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}

void Filter::bind(const std::vector<FieldDef>& fields,
                  const std::function<int(QStringView)>& fieldIndex) {
    for (Condition& c : m_conditions) {
        c.index = fieldIndex(c.field);
        if (c.index < 0)
            throw Error(QStringLiteral("Field '%1' not found").arg(c.field));
        if (c.index >= int(fields.size()))
            throw Error(QStringLiteral("Field '%1' cannot be used in a filter").arg(c.field));
        const FieldDef& def = fields[size_t(c.index)];
        // A plain number makes the comparison numeric even on a text field: [StoreID] = 12
        // compares values, [StoreID] = '12' compares bytes.
        c.numeric = def.type != FieldType::Text || c.valueIsNumber;
        if (c.numeric) {
            std::optional<double> v;
            // A quoted Boolean goes through the canonical form, "1" or "0", because the stored
            // value that test() parses as a number has that form too.
            if (def.type == FieldType::Boolean && !c.valueIsNumber)
                v = value::fromText(def, c.valueText) == "1" ? 1.0 : 0.0;
            else
                v = value::parseNumber(c.valueText);
            if (!v)
                throw Error(QStringLiteral("'%1' is not a valid value for field '%2'")
                                .arg(c.valueText, def.name));
            c.numberValue = *v;
        } else {
            c.textValue = c.valueText.toUtf8();
        }
    }
    // Set after the loop, so a first bind() that throws leaves the filter unbound.
    m_bound = true;
}

bool Filter::test(const Condition& c, const Record& record) const {
    const QByteArrayView raw = record.raw(c.index);
    if (!c.numeric)
        return compare(c.op, view(raw), view(c.textValue));
    // In a numeric comparison a null value fails whatever the operator, <> included, and so does
    // text that is no number. In a text comparison null is simply the empty text, so = '' finds
    // it.
    if (raw.isEmpty())
        return false;
    const auto number = value::parseNumber(QString::fromUtf8(raw));
    return number && compare(c.op, *number, c.numberValue);
}

// One position per condition, in the order of the text; a field tested twice appears twice.
std::vector<int> Filter::fieldIndexes() const {
    std::vector<int> indexes;
    for (const Condition& c : m_conditions)
        indexes.push_back(c.index);
    return indexes;
}

bool Filter::matches(const Record& record) const {
    if (!m_bound)
        return true;
    for (const Condition& c : m_conditions) {
        if (!test(c, record))
            return false;
    }
    return true;
}

} // namespace store
