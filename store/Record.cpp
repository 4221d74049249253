/*
 * Packs a row into one byte array of 16-bit words, a field count and then one end offset per
 * field, followed by the texts without separators. A field's text runs from the previous field's
 * end to its own, so the texts "ab", "c", "def" take a header of 3, 2, 3, 6 and six bytes of text,
 * 14 bytes in all. Construction and assign() size the array with packedSize() and fill it with
 * pack(), in that order, because only packedSize() checks the limit. A borrowed row shares the
 * reading code but leaves the bytes with their owner.
 */
#include "store/Record.h"

#include "store/Error.h"

#include <algorithm>
#include <cstring>

namespace store {
namespace {

// End offsets are quint16, so 65535 is the largest text total they can express. The header is not
// counted in it.
constexpr qsizetype maxRecordBytes = 65535;

void checkSize(qsizetype total) {
    if (total > maxRecordBytes)
        throw Error(QStringLiteral("A row holds more than %1 bytes of text").arg(maxRecordBytes));
}

} // namespace

// The zero bytes serve as end offsets of 0, so each field starts out empty; three fields give 8
// bytes holding 3, 0, 0, 0.
Record::Record(int fieldCount) {
    m_data = QByteArray(qsizetype(sizeof(quint16)) * (fieldCount + 1), '\0');
    const quint16 count = quint16(fieldCount);
    std::memcpy(m_data.data(), &count, sizeof count);
}

Record::Record(std::span<const QByteArrayView> values) {
    // Left uninitialized because pack() fills the array to its last byte.
    m_data = QByteArray(packedSize(values), Qt::Uninitialized);
    pack(values, m_data.data());
}

Record Record::borrowed(QByteArrayView packed) {
    Record row;
    row.m_data = QByteArray::fromRawData(packed.data(), packed.size());
    return row;
}

Record Record::borrowedFrom(QByteArrayView bytes) {
    if (bytes.size() < qsizetype(sizeof(quint16)))
        return {};
    // Borrows the whole range just to read the field count and the last end offset, which give the
    // length to cut to. A range too short for the count gives a row without fields, and any other
    // must hold the complete packed form.
    const Record whole = borrowed(bytes);
    return borrowed(bytes.first(whole.packedSizeOfFirst(whole.fieldCount())));
}

qsizetype Record::packedSizeOfFirst(int count) const {
    count = std::clamp(count, 0, fieldCount());
    // With count 0 there is no end offset to read: word(0) is the field count, not a length. For
    // "ab", "c", "def" the first two fields take 2 * 3 + 3 = 9 bytes.
    return qsizetype(sizeof(quint16)) * (count + 1) + (count > 0 ? word(count) : 0);
}

void Record::packFirst(int count, char* out) const {
    count = std::clamp(count, 0, fieldCount());
    const quint16 kept = quint16(count);
    std::memcpy(out, &kept, sizeof kept);
    if (count == 0)
        return;
    // The end offsets of the fields kept, then their texts, which come first.
    std::memcpy(out + sizeof(quint16), m_data.constData() + sizeof(quint16),
                sizeof(quint16) * size_t(count));
    // The source texts start after the full header and the copy's after its shorter one. The
    // offsets need no change, as they count from the start of the texts.
    std::memcpy(out + sizeof(quint16) * size_t(count + 1),
                m_data.constData() + sizeof(quint16) * size_t(fieldCount() + 1), word(count));
}

void Record::assign(std::span<const QByteArrayView> values) {
    // packedSize() throws before the resize, so a row that is too long leaves the old one intact.
    // The values must not point into this row, whose bytes are overwritten here.
    m_data.resize(packedSize(values));
    pack(values, m_data.data());
}

qsizetype Record::packedSize(std::span<const QByteArrayView> values) {
    qsizetype total = 0;
    for (QByteArrayView v : values)
        total += v.size();
    checkSize(total);
    return qsizetype(sizeof(quint16)) * qsizetype(values.size() + 1) + total;
}

void Record::pack(std::span<const QByteArrayView> values, char* out) {
    const qsizetype header = qsizetype(sizeof(quint16)) * qsizetype(values.size() + 1);
    const quint16 count = quint16(values.size());
    std::memcpy(out, &count, sizeof count);
    quint16 end = 0;
    char* text = out + header;
    for (size_t i = 0; i < values.size(); ++i) {
        const QByteArrayView v = values[i];
        // memcpy must not be given a null pointer even for zero bytes, and an empty view may hold
        // one.
        if (!v.isEmpty())
            std::memcpy(text + end, v.data(), size_t(v.size()));
        // Cannot wrap, since packedSize() has limited the sum. An empty field repeats the previous
        // end: "ab", "", "c" gives 2, 2, 3.
        end = quint16(end + v.size());
        std::memcpy(out + sizeof(quint16) * (i + 1), &end, sizeof end);
    }
}

std::optional<Record> Record::fromPacked(QByteArrayView bytes, int fieldCount) {
    const qsizetype header = qsizetype(sizeof(quint16)) * (fieldCount + 1);
    // Makes sure that the count and all end offsets can be read before word() touches them.
    if (bytes.size() < header)
        return std::nullopt;
    Record row;
    row.m_data = bytes.toByteArray();
    if (row.word(0) != fieldCount)
        return std::nullopt;
    quint16 previous = 0;
    for (int i = 1; i <= fieldCount; ++i) {
        const quint16 end = row.word(i);
        // Ends that went backwards would give raw() a negative length.
        if (end < previous)
            return std::nullopt;
        previous = end;
    }
    // The last end must account for the remaining bytes exactly: two fields with ends 2 and 3 need
    // 6 + 3 = 9 bytes, no more and no fewer.
    if (header + previous != bytes.size())
        return std::nullopt;
    return row;
}

// Builds the new form in a second buffer and swaps it in last, so value may be a view into this
// same row and a throw leaves the row unchanged. A field out of range is ignored.
void Record::setRaw(int field, QByteArrayView value) {
    const int count = fieldCount();
    if (field < 0 || field >= count)
        return;
    const qsizetype header = qsizetype(sizeof(quint16)) * (count + 1);
    const QByteArrayView old = raw(field);
    const qsizetype begin = old.data() - (m_data.constData() + header);
    const qsizetype oldTotal = m_data.size() - header;
    const qsizetype delta = value.size() - old.size();
    checkSize(oldTotal + delta);

    QByteArray out(m_data.size() + delta, Qt::Uninitialized);
    char* dst = out.data();
    std::memcpy(dst, m_data.constData(), size_t(header));
    // Only the ends from this field on move. Replacing "c" by "wxyz" in "ab", "c", "def" has a
    // delta of 3 and turns 2, 3, 6 into 2, 6, 9.
    for (int i = field; i < count; ++i) {
        quint16 end = 0;
        char* slot = dst + sizeof(quint16) * (i + 1);
        std::memcpy(&end, slot, sizeof end);
        end = quint16(end + delta);
        std::memcpy(slot, &end, sizeof end);
    }
    const char* src = m_data.constData() + header;
    char* text = dst + header;
    std::memcpy(text, src, size_t(begin));
    if (!value.isEmpty())
        std::memcpy(text + begin, value.data(), size_t(value.size()));
    const qsizetype after = oldTotal - begin - old.size();
    std::memcpy(text + begin + value.size(), src + begin + old.size(), size_t(after));
    m_data = std::move(out);
}

} // namespace store
