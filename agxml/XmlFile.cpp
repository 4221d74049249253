/*
 * Writes AgXML documents as indented text and reads them back under limits on size, nesting and
 * kept content. For writing, indentedXmlText() prints a whole document, while IndentedXmlText and
 * XmlTextSplit build single elements in the same two-blank layout and set them in the place of an
 * empty element. For reading, XmlPieceDevice feeds blocks of the file to XmlStream, which checks
 * each token before anything is built from it. readXmlReport() builds the document with the
 * children of one list left empty, and XmlListWalk then reads the same open file again from its
 * start and gives those children one at a time.
 */
#include "agxml/XmlFile.h"

#include "store/Error.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// Writes the element and everything below it by recursion. Child nodes other than elements and
// texts, such as comments, are left out.
void writeElement(QXmlStreamWriter& writer, const QDomElement& element) {
    writer.writeStartElement(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    // QDom keeps attributes in no fixed order, so sorting their names makes the same document give
    // the same bytes each time.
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
    // The arguments go in with one call, so a "%2" within the path or the reason is not taken for
    // a place to fill.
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
    // The second argument adds standalone="yes" to the XML declaration.
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writeElement(writer, document.documentElement());
    writer.writeEndDocument();
    // The text ends with a line break whether or not the writer has put one there.
    if (!text.endsWith('\n'))
        text.append('\n');
    return text;
}

namespace {

// A text that the writer writes as it is: printable ASCII that needs no escaping.
bool isPlainText(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Quotes are counted as not plain too. Such a text merely takes the longer way through
        // QXmlStreamWriter, which decides what to escape.
        if (u < 0x20 || u > 0x7e || u == '<' || u == '>' || u == '&' || u == '"' || u == '\'')
            return false;
    }
    return true;
}

// The line break goes before a tag, not after it, so a run of elements begins with one and ends
// without. Level 3 gives a line break and six blanks.
void appendIndent(QByteArray& text, int level) {
    text.append('\n');
    text.append(qsizetype(level) * 2, ' ');
}

} // namespace

// Leaves the tag unfinished, so that the caller can end it with ">" or "/>". The attribute's value
// is written as handed, without escaping, and must therefore need none.
void IndentedXmlText::start(int level, QLatin1StringView name, QLatin1StringView attribute,
                            QLatin1StringView value) {
    appendIndent(m_text, level);
    m_text.append('<').append(name.data(), name.size());
    if (!attribute.isEmpty())
        m_text.append(' ')
            .append(attribute.data(), attribute.size())
            .append("=\"")
            .append(value.data(), value.size())
            .append('"');
}

void IndentedXmlText::open(int level, QLatin1StringView name, QLatin1StringView attribute,
                           QLatin1StringView value) {
    start(level, name, attribute, value);
    m_text.append('>');
}

void IndentedXmlText::close(int level, QLatin1StringView name) {
    appendIndent(m_text, level);
    m_text.append("</").append(name.data(), name.size()).append('>');
}

void IndentedXmlText::element(int level, QLatin1StringView name, QStringView text,
                              QLatin1StringView attribute, QLatin1StringView value) {
    start(level, name, attribute, value);
    // An element without text takes the short form "<name/>", which is also the form
    // splitAtEmptyElement() searches for.
    if (text.isEmpty()) {
        m_text.append("/>");
        return;
    }
    m_text.append('>');
    if (isPlainText(text)) {
        for (const QChar c : text)
            m_text.append(char(c.unicode()));
    } else {
        // Any other text is escaped by the writer itself, in an element of its own.
        QByteArray escaped;
        QXmlStreamWriter writer(&escaped);
        writer.writeStartElement(QStringLiteral("x"));
        writer.writeCharacters(text.toString());
        writer.writeEndElement();
        // Cuts off the 3 characters of "<x>" and the 4 of "</x>". For "a&b" the writer makes
        // "<x>a&amp;b</x>", 14 characters, of which the 7 from position 3 are kept.
        m_text.append(QByteArrayView(escaped).sliced(3, escaped.size() - 7)); // <x>...</x>
    }
    // The end tag follows on the same line, because a line break or indent here would become part
    // of the element's text.
    m_text.append("</").append(name.data(), name.size()).append('>');
}

// The end tag on a line of its own at the element's level; for level 2 that is a line break, four
// blanks and the tag.
QByteArray XmlTextSplit::afterChildren() const {
    QByteArray text;
    IndentedXmlText(text).close(level, QLatin1StringView(name));
    return text;
}

QByteArray XmlTextSplit::joined(QByteArrayView children) const {
    // The head stops just before "/>", so without children this gives back the text that was
    // split.
    if (children.isEmpty())
        return head + "/>" + tail;
    QByteArray text = head + beforeChildren();
    text.append(children).append(afterChildren()).append(tail);
    return text;
}

// Splits at the first "<name/>", written exactly so: an element with attributes or with a blank
// before the slash is not found. The head keeps the opened tag without its end, which is added
// according to whether children follow.
XmlTextSplit splitAtEmptyElement(const QByteArray& text, QLatin1StringView name) {
    const QByteArray empty = '<' + QByteArray(name.data(), name.size()) + "/>";
    const qsizetype at = text.indexOf(empty);
    if (at < 0)
        throw store::Error(
            QStringLiteral("The document holds no element %1 to write into.").arg(name));
    XmlTextSplit split;
    split.name = QByteArray(name.data(), name.size());
    // Taking 2 off leaves out "/>": in "<r>\n  <a/>\n</r>" the head is "<r>\n  <a" and the tail
    // "\n</r>".
    split.head = text.first(at + empty.size() - 2);
    split.tail = text.sliced(at + empty.size());
    // The level comes from the indent, two blanks each: a tag 4 characters into its line is at
    // level 2. On the first line lastIndexOf() gives -1, and the line starts at 0. The text must
    // therefore be indented as indentedXmlText() does it.
    const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
    split.level = int(at - lineStart) / 2;
    return split;
}

// On return the file is open for reading at its start. A file of exactly xmlFileMaxBytes is still
// accepted.
void openXmlFile(QFile& file) {
    const QString path = file.fileName();
    if (!file.exists())
        throw store::Error(QStringLiteral("The AgXML file \"%1\" does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("The AgXML file \"%1\" cannot be read: %2")
                               .arg(path, file.errorString()));
    if (file.size() > xmlFileMaxBytes)
        throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: it is larger than "
                                          "%2 GB, more than any tonnage report.")
                               .arg(path)
                               .arg(xmlFileMaxBytes / (1024 * 1024 * 1024)));
}

namespace {

// The file as the stream reader reads it, from its start, a block at a time; a piece that
// grows past xmlPieceMaxBytes ends what it delivers. Several walks read one open file, each
// from a place of its own.
class XmlPieceDevice : public QIODevice {
public:
    explicit XmlPieceDevice(std::shared_ptr<QFile> file) : m_file(std::move(file)) {
        open(QIODevice::ReadOnly);
    }
    // As a sequential device it is only read forwards; the place in the file is kept in
    // m_delivered, not in the position of QIODevice.
    bool isSequential() const override { return true; }
    // A token is complete: the next piece starts being counted at what was delivered.
    void pieceEnded() { m_pieceStart = m_delivered; }
    bool pieceTooLong() const { return m_tooLong; }

protected:
    qint64 readData(char* data, qint64 most) override {
        // Tested before a block is read, so a piece can pass the limit by up to one block of 65536
        // bytes before it is refused.
        if (m_delivered - m_pieceStart > xmlPieceMaxBytes) {
            m_tooLong = true;
            return 0; // the reader sees the end of the file
        }
        // The file's own position may have been moved by another walk since the last block, so
        // each read first goes back to this device's place.
        if (!m_file->seek(m_delivered))
            return -1;
        const qint64 read = m_file->read(data, std::min<qint64>(most, 1 << 16));
        if (read > 0)
            m_delivered += read;
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<QFile> m_file;
    qint64 m_delivered = 0;
    qint64 m_pieceStart = 0;
    // Stays set once it is true, since pieceEnded() starts a new count but does not clear it.
    bool m_tooLong = false;
};

} // namespace

// The tokens of the file, every limit checked as they are read.
class XmlStream {
public:
    explicit XmlStream(std::shared_ptr<QFile> file)
        : m_path(file->fileName()), m_device(std::move(file)) {
        m_reader.setDevice(&m_device);
    }

    // Throws store::Error naming the file when it breaks a limit or is not well-formed.
    QXmlStreamReader::TokenType next() {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        // This also runs for an Invalid token, before its cause is looked at, which works because
        // the device remembers that a piece was too long.
        m_device.pieceEnded();
        switch (token) {
        case QXmlStreamReader::Invalid:
            // The reader sees a piece that was cut off as a file that ends too early. Asking the
            // device first gives the true reason in place of a misleading syntax error.
            if (m_device.pieceTooLong())
                throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused after line %2: "
                                                  "one piece of it (a comment, a text or a tag) "
                                                  "is longer than %3 MB, which no part of a "
                                                  "tonnage report is.")
                                       .arg(m_path)
                                       .arg(m_reader.lineNumber())
                                       .arg(xmlPieceMaxBytes / (1024 * 1024)));
            throw notWellFormed(m_path, m_reader.errorString(), m_reader.lineNumber(),
                                m_reader.columnNumber());
        case QXmlStreamReader::DTD:
            // Refused as soon as the declaration is read, so no element that could use its
            // entities is ever reached.
            throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: it holds a "
                                              "document type declaration (DOCTYPE), and "
                                              "reports may not declare entities.")
                                   .arg(m_path));
        case QXmlStreamReader::StartElement:
            // The root counts as level 1, and an element at exactly xmlMaxDepth is accepted.
            if (++m_depth > xmlMaxDepth)
                throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused: its "
                                                  "elements nest more than %2 levels deep, "
                                                  "which no tonnage report does.")
                                       .arg(m_path)
                                       .arg(xmlMaxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        default:
            break;
        }
        return token;
    }

    const QXmlStreamReader& reader() const { return m_reader; }
    // The depth of the element last started, or of the one whose end was last read plus one.
    int depth() const { return m_depth; }

    // What is kept of the file from here on is counted afresh against xmlKeptMaxBytes.
    void startKeeping() { m_kept = 0; }

    // The element whose start was just read, as a new element of the document: its
    // attributes, namespace declarations and texts, and its child elements.
    QDomElement startedElement(QDomDocument& document) {
        // Name and attributes are counted before the element is made, so one that breaks the limit
        // is never added to the document.
        keep(m_reader.qualifiedName().size());
        for (const QXmlStreamAttribute& attribute : m_reader.attributes())
            keep(attribute.qualifiedName().size() + attribute.value().size());
        QDomElement element = document.createElement(m_reader.qualifiedName().toString());
        // The stream reader reports namespace declarations apart from the attributes. They are put
        // back as "xmlns" or "xmlns:prefix", as the document is built without namespace processing
        // and would lose them.
        for (const QXmlStreamNamespaceDeclaration& declared : m_reader.namespaceDeclarations())
            element.setAttribute(declared.prefix().isEmpty()
                                     ? QStringLiteral("xmlns")
                                     : QStringLiteral("xmlns:") + declared.prefix().toString(),
                                 declared.namespaceUri().toString());
        for (const QXmlStreamAttribute& attribute : m_reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(),
                                 attribute.value().toString());
        return element;
    }
    // A text read just now, as a node of the document; null for blanks between elements.
    QDomNode text(QDomDocument& document) {
        // Blanks are dropped because the writer makes its own indent. Blanks inside a CDATA
        // section were written on purpose and are kept.
        if (m_reader.isWhitespace() && !m_reader.isCDATA())
            return {};
        keep(m_reader.text().size());
        if (m_reader.isCDATA())
            return document.createCDATASection(m_reader.text().toString());
        return document.createTextNode(m_reader.text().toString());
    }

    // The rest of the element whose start was just read, with everything in it.
    QDomElement readElement(QDomDocument& document) {
        // Each element read this way has the whole allowance to itself, so the limit holds for one
        // detail and not for the sum of all.
        startKeeping();
        QDomElement top = startedElement(document);
        const int depth = m_depth;
        QDomElement parent = top;
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                parent = parent.appendChild(startedElement(document)).toElement();
                break;
            case QXmlStreamReader::EndElement:
                // An end tag lowers the depth first. With the top element at depth 4, the end of a
                // child leaves 4 and reading goes on, while the end of the top element itself
                // leaves 3.
                if (m_depth < depth)
                    return top;
                parent = parent.parentNode().toElement();
                break;
            case QXmlStreamReader::Characters:
                if (const QDomNode node = text(document); !node.isNull())
                    parent.appendChild(node);
                break;
            case QXmlStreamReader::EndDocument:
                return top;
            default:
                break;
            }
        }
    }

    // Reads on past the end of the element whose start was just read.
    void skipElement() {
        const int depth = m_depth;
        // The element's own end tag is read here as well, so a caller sees no EndElement for it.
        while (m_depth >= depth && next() != QXmlStreamReader::EndDocument) {
        }
    }

private:
    // A node of that many characters is kept, with a share for what a node takes besides.
    void keep(qint64 characters) {
        // A text of 10 characters counts as 74. Without the fixed share a great many empty
        // elements would hardly count, though each takes memory.
        m_kept += characters + 64;
        if (m_kept > xmlKeptMaxBytes)
            throw store::Error(QStringLiteral("The AgXML file \"%1\" is refused at line %2: it "
                                              "holds more than %3 MB of elements, attributes "
                                              "and texts outside its details or in one detail, "
                                              "which no tonnage report does.")
                                   .arg(m_path)
                                   .arg(m_reader.lineNumber())
                                   .arg(xmlKeptMaxBytes / (1024 * 1024)));
    }

    // The members are initialised in this order: the path is taken from the file before the device
    // takes over the pointer, and the reader, declared after the device it reads from, is
    // destroyed before it.
    QString m_path;
    XmlPieceDevice m_device;
    QXmlStreamReader m_reader;
    int m_depth = 0;
    qint64 m_kept = 0; // since startKeeping()
};

namespace {

// The list an XmlReport names is the first element of its name at the third level.
bool startsTheList(const XmlStream& stream, QStringView listName) {
    // The root is level 1 and its children level 2, so an element of the same name higher up or
    // deeper down is not the list.
    return stream.depth() == 3 && stream.reader().qualifiedName() == listName;
}

} // namespace

// Reads the whole file once, so a syntax error or a broken limit shows here even when it lies
// inside the list. The report shares the open file, which XmlListWalk needs later.
XmlReport readXmlReport(const QString& path, QStringView listName) {
    auto file = std::make_shared<QFile>(path);
    openXmlFile(*file);
    XmlReport report;
    report.listName = listName.toString();
    report.file = file;
    QDomDocument& document = report.document;
    XmlStream stream(file);
    QDomNode parent; // null outside the root
    bool listSeen = false;
    int listDepth = 0; // the depth of the list element while inside it
    QStringList listChildren;
    for (;;) {
        switch (stream.next()) {
        case QXmlStreamReader::StartElement:
            if (listDepth != 0) {
                // A child of the list: the document holds the first of each name, empty.
                const QString name = stream.reader().qualifiedName().toString();
                // One empty child for each name is enough to tell from the document which kinds of
                // element the list holds, and the memory does not grow with the number of details.
                if (!listChildren.contains(name)) {
                    listChildren.append(name);
                    parent.appendChild(document.createElement(name));
                }
                // This takes the child's end tag too, so parent stays at the list and must not be
                // moved up.
                stream.skipElement();
                break;
            }
            parent = parent.isNull() ? document.appendChild(stream.startedElement(document))
                                     : parent.appendChild(stream.startedElement(document));
            // Only the first such element is the list; a later one is read in full like any other
            // element. XmlListWalk also stops at the first, so both mean the same list.
            if (!listSeen && startsTheList(stream, listName)) {
                listSeen = true;
                listDepth = stream.depth();
            }
            break;
        case QXmlStreamReader::EndElement:
            // True just at the list's own end, since the ends of its children are taken by
            // skipElement(): a list at depth 3 leaves 2. While listDepth is 0 this never holds.
            if (stream.depth() < listDepth)
                listDepth = 0;
            parent = parent.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (const QDomNode node = stream.text(document); !node.isNull() && parent.isElement())
                parent.appendChild(node);
            break;
        case QXmlStreamReader::EndDocument:
            return report;
        default:
            break;
        }
    }
}

// Runs forward to the start of the list, so the first next() meets its first child. The stream
// keeps its own place in the shared file, and several walks over one report do not disturb each
// other.
XmlListWalk::XmlListWalk(const XmlReport& report)
    : m_stream(std::make_unique<XmlStream>(report.file)) {
    for (;;) {
        const QXmlStreamReader::TokenType token = m_stream->next();
        if (token == QXmlStreamReader::EndDocument)
            return;
        if (token == QXmlStreamReader::StartElement && startsTheList(*m_stream, report.listName)) {
            m_listDepth = m_stream->depth();
            return;
        }
    }
}

// Defined here, where XmlStream is a complete type, because deleting the stream through its
// unique_ptr needs that.
XmlListWalk::~XmlListWalk() = default;

QDomElement XmlListWalk::next(QDomDocument& into) {
    // Every call starts a fresh document, so the detail before is freed unless the caller still
    // holds a node of it.
    into = QDomDocument();
    while (m_listDepth != 0) {
        switch (m_stream->next()) {
        case QXmlStreamReader::StartElement:
            // readElement() takes the child with its end tag, which brings the depth back to that
            // of the list for the next call.
            if (m_stream->depth() == m_listDepth + 1)
                return into.appendChild(m_stream->readElement(into)).toElement();
            break;
        case QXmlStreamReader::EndElement:
            if (m_stream->depth() < m_listDepth)
                m_listDepth = 0;
            break;
        case QXmlStreamReader::EndDocument:
            m_listDepth = 0;
            break;
        default:
            break;
        }
    }
    return {};
}
