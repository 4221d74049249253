#include "agxml/XmlFile.h"

#include "store/Error.h"

#include <QBuffer>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

void writeElement(QXmlStreamWriter& writer, const QDomElement& element) {
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    names.sort();
    for (const QString& name : names)
        writer.writeAttribute(name, element.attribute(name));
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            writeElement(writer, child.toElement());
        else if (child.isText())
            writer.writeCharacters(child.nodeValue());
    }
    writer.writeEndElement();
}

store::Error notWellFormed(const QString& path, const QString& reason, qint64 line, qint64 column) {
    return store::Error(
        QStringLiteral("The AgXML file \"%1\" is not well-formed XML at line %2, column %3: %4")
            .arg(path, QString::number(line), QString::number(column), reason));
}

} // namespace

QByteArray indentedXmlText(const QDomDocument& document) {
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writeElement(writer, document.documentElement());
    writer.writeEndDocument();
    if (!text.endsWith('\n'))
        text.append('\n');
    return text;
}

namespace {

// The file's text as UTF-8 without a byte-order mark. A file in another encoding is
// converted, and its declaration, which names that encoding, is left out.
QByteArray utf8Text(const QString& path, QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QXmlStreamReader first(bytes.left(1024)); // the declaration, if any, is at the start
    QString encoding = QStringLiteral("UTF-8");
    if (first.readNext() == QXmlStreamReader::StartDocument && !first.documentEncoding().isEmpty())
        encoding = first.documentEncoding().toString();
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        throw store::Error(QStringLiteral("The AgXML file \"%1\" is written in the encoding "
                                          "\"%2\", which cannot be read.")
                               .arg(path, encoding));
    const auto notText = [&] {
        return store::Error(QStringLiteral("The AgXML file \"%1\" is not well-formed XML: it "
                                           "holds bytes that are not %2 text.")
                                .arg(path, encoding));
    };
    if (decoder.name() != QByteArrayView("UTF-8")) {
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            throw notText();
        QStringView rest(text);
        if (rest.startsWith(u"<?xml"))
            rest = rest.mid(rest.indexOf(u"?>") + 2);
        return rest.toUtf8();
    }
    // Checked piece by piece: the whole text as UTF-16 would take twice the file's size.
    constexpr qsizetype piece = 1 << 16;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        decoder.decode(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        if (decoder.hasError())
            throw notText();
    }
    return bytes;
}

// Finds the byte offsets of the reader's character offsets in UTF-8 text, which the reader
// counts in UTF-16 units. Asked for ever larger offsets, it walks the text once.
class ByteOffsets {
public:
    explicit ByteOffsets(const QByteArray& text) : m_text(text) {}
    qsizetype of(qint64 characters) {
        while (m_characters < characters && m_byte < m_text.size()) {
            const auto lead = uchar(m_text[m_byte]);
            const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            m_characters += length == 4 ? 2 : 1;
            m_byte += length;
        }
        return m_byte;
    }

private:
    const QByteArray& m_text;
    qint64 m_characters = 0;
    qsizetype m_byte = 0;
};

} // namespace

void openXmlFile(QFile& file) {
    const QString path = file.fileName();
    if (!file.exists())
        throw store::Error(QStringLiteral("The AgXML file \"%1\" does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("The AgXML file \"%1\" cannot be read: %2")
                               .arg(path, file.errorString()));
    if (file.size() > xmlFileMaxBytes)
        throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: it is larger than "
                                          "%2 MB, more than any tonnage report.")
                               .arg(path)
                               .arg(xmlFileMaxBytes / (1024 * 1024)));
}

XmlReport readXmlReport(const QString& path, QStringView listName) {
    QFile file(path);
    openXmlFile(file);
    XmlReport report;
    report.text = utf8Text(path, file.readAll());
    const QByteArray& text = report.text;

    // One pass checks the limits and finds where each element of the list begins and ends.
    // Read through a device, the text is decoded a block at a time rather than whole.
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader scanner(&device);
    ByteOffsets bytes(text);
    int depth = 0;
    int listDepth = 0; // the depth of the list element while inside it
    bool listSeen = false;
    while (!scanner.atEnd()) {
        switch (scanner.readNext()) {
        case QXmlStreamReader::DTD:
            throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: it holds a "
                                              "document type declaration (DOCTYPE), and "
                                              "reports may not declare entities.")
                                   .arg(path));
        case QXmlStreamReader::StartElement:
            if (++depth > xmlMaxDepth)
                throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: its "
                                                  "elements nest more than %2 levels deep, "
                                                  "which no tonnage report does.")
                                       .arg(path)
                                       .arg(xmlMaxDepth));
            // The list is a child of the body, itself a child of the root.
            if (!listSeen && depth == 3 && scanner.qualifiedName() == listName) {
                listDepth = depth;
                listSeen = true;
            } else if (listDepth != 0 && depth == listDepth + 1) {
                // The reader has just passed the start tag, which holds no other "<".
                const qsizetype begin =
                    text.lastIndexOf('<', bytes.of(scanner.characterOffset()) - 1);
                report.listElements.push_back({scanner.qualifiedName().toString(), begin, 0});
            }
            break;
        case QXmlStreamReader::EndElement:
            if (listDepth != 0 && depth == listDepth + 1)
                report.listElements.back().end = bytes.of(scanner.characterOffset());
            else if (depth == listDepth)
                listDepth = 0;
            --depth;
            break;
        default:
            break;
        }
    }
    if (scanner.hasError())
        throw notWellFormed(path, scanner.errorString(), scanner.lineNumber(),
                            scanner.columnNumber());

    // The document itself holds each element of the list as an empty element of its name.
    QByteArray outline;
    qsizetype from = 0;
    for (const XmlReport::ListElement& element : report.listElements) {
        outline += QByteArrayView(text).sliced(from, element.begin - from);
        outline += '<' + element.name.toUtf8() + "/>";
        from = element.end;
    }
    outline += QByteArrayView(text).sliced(from);
    QString reason;
    int line = 0;
    int column = 0;
    if (!report.document.setContent(outline, false, &reason, &line, &column))
        throw notWellFormed(path, reason, line, column);
    return report;
}

QDomElement parseListElement(const XmlReport& report, size_t index, QDomDocument& into) {
    into = QDomDocument();
    if (index >= report.listElements.size())
        return {};
    const XmlReport::ListElement& element = report.listElements[index];
    into.setContent(report.text.mid(element.begin, element.end - element.begin), false);
    return into.documentElement();
}
