#include "agxml/XmlFile.h"

#include "store/Error.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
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

QDomDocument readXmlFile(const QString& path) {
    QFile file(path);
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
    const QByteArray bytes = file.readAll();

    QXmlStreamReader scanner(bytes);
    int depth = 0;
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
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (scanner.hasError())
        throw notWellFormed(path, scanner.errorString(), scanner.lineNumber(),
                            scanner.columnNumber());

    QDomDocument document;
    QString reason;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, false, &reason, &line, &column))
        throw notWellFormed(path, reason, line, column);
    return document;
}
