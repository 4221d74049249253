#pragma once

#include <QByteArrayView>
#include <QString>
#include <algorithm>

// A line of a report file put together from stored UTF-8 texts in a buffer on the stack, so
// that a line costs one allocation, that of its string.
class TextLine {
public:
    void append(char16_t c) { *units(1) = c; }
    void appendBlanks(qsizetype count) { std::fill_n(units(count), count, u' '); }
    void append(const QString& text) {
        std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(),
                    units(text.size()));
    }
    // Stored UTF-8 text; plain ASCII, which every number field holds, is copied directly.
    void appendUtf8(QByteArrayView utf8) {
        for (char c : utf8) {
            if (uchar(c) >= 0x80) {
                append(QString::fromUtf8(utf8));
                return;
            }
        }
        char16_t* out = units(utf8.size());
        for (char c : utf8)
            *out++ = char16_t(c);
    }
    qsizetype size() const { return m_long ? m_longText.size() : m_size; }
    QStringView view() const {
        return m_long ? QStringView(m_longText) : QStringView(m_buffer, m_size);
    }
    QString text() const {
        return m_long ? m_longText : QString(reinterpret_cast<const QChar*>(m_buffer), m_size);
    }

private:
    // Room for `count` more units; a line that outgrows the buffer moves to a string.
    char16_t* units(qsizetype count) {
        if (!m_long && m_size + count <= capacity) {
            char16_t* at = m_buffer + m_size;
            m_size += count;
            return at;
        }
        if (!m_long) {
            m_longText = QString(reinterpret_cast<const QChar*>(m_buffer), m_size);
            m_long = true;
        }
        const qsizetype at = m_longText.size();
        m_longText.resize(at + count);
        return reinterpret_cast<char16_t*>(m_longText.data()) + at;
    }

    static constexpr qsizetype capacity = 256;
    char16_t m_buffer[capacity];
    qsizetype m_size = 0;
    bool m_long = false;
    QString m_longText;
};
