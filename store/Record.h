#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>
#include <optional>
#include <span>

namespace store {

// One row: the canonical texts of its stored fields packed into one allocation
// (a table of end offsets followed by the UTF-8 bytes), so that a table of 100,000 rows
// costs one block per row rather than one per value.
class Record {
public:
    Record() = default;
    explicit Record(int fieldCount);
    explicit Record(std::span<const QByteArrayView> values);
    // A row over packed bytes that it does not own: they must outlive it and stay unchanged.
    static Record borrowed(QByteArrayView packed);

    // The row whose packed form begins bytes, borrowing them as borrowed() does; its packed()
    // is that form alone, whatever follows it.
    static Record borrowedFrom(QByteArrayView bytes);

    // Packs these texts in place of the row's, reusing its memory where it can.
    void assign(std::span<const QByteArrayView> values);

    int fieldCount() const { return m_data.isEmpty() ? 0 : word(0); }
    QByteArrayView raw(int field) const {
        const int count = fieldCount();
        if (field < 0 || field >= count)
            return {};
        const quint16 begin = field > 0 ? word(field) : 0;
        const quint16 end = word(field + 1);
        const char* text = m_data.constData() + sizeof(quint16) * (count + 1);
        return QByteArrayView(text + begin, end - begin);
    }
    void setRaw(int field, QByteArrayView value);

    // The packed form of the row's first count fields alone (of all of them when it has fewer):
    // its size, and the form written into out, which must have room for that size.
    qsizetype packedSizeOfFirst(int count) const;
    void packFirst(int count, char* out) const;

    // The packed form, as kept in table files, and back; nothing when the bytes are not a
    // well-formed row of fieldCount fields.
    QByteArrayView packed() const { return m_data; }
    static std::optional<Record> fromPacked(QByteArrayView bytes, int fieldCount);

    qint64 rowId = 0;   // key of the row in its table file; 0 until first written there
    quint64 seq = 0;    // position in the table's own order: rows are kept in seq order
    bool dirty = false; // changed or added since the table file was last written

private:
    static qsizetype packedSize(std::span<const QByteArrayView> values);
    static void pack(std::span<const QByteArrayView> values, char* out);
    quint16 word(int i) const {
        quint16 w;
        std::memcpy(&w, m_data.constData() + sizeof(quint16) * i, sizeof w);
        return w;
    }
    QByteArray m_data;
};

} // namespace store
