#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <memory>

// The document as UTF-8 text: the declaration line naming UTF-8 as a standalone document,
// then one element a line, each child indented one step deeper than its parent, and a line
// break after every line. Attributes are written in name order.
QByteArray indentedXmlText(const QDomDocument& document);

// Elements appended to a text in the form indentedXmlText() writes them, for a document whose
// many elements are written as they are made, without a tree: each element on a line of its
// own, indented two blanks a level, a text in its element's line, an element without content
// closed at once ("<ns1:N/>"). Texts are escaped as that writer escapes them.
class IndentedXmlText {
public:
    explicit IndentedXmlText(QByteArray& text) : m_text(text) {}

    // The start of an element that holds elements, at its level (the root's is 0), with one
    // attribute when a name is given.
    void open(int level, QLatin1StringView name, QLatin1StringView attribute = {},
              QLatin1StringView value = {});
    // The end of the element opened last at that level.
    void close(int level, QLatin1StringView name);
    // An element holding the text alone, with one attribute when a name is given.
    void element(int level, QLatin1StringView name, QStringView text,
                 QLatin1StringView attribute = {}, QLatin1StringView value = {});

private:
    void start(int level, QLatin1StringView name, QLatin1StringView attribute,
               QLatin1StringView value);

    QByteArray& m_text;
};

// Where a document's text holds an element without content, at which the children a writer
// makes later go: the text before the element's closing "/>", and after it.
struct XmlTextSplit {
    QByteArray head; // up to the element's name, "... <ns1:FertilizerTonnageReportDetails"
    QByteArray tail; // after its "/>"
    int level = 0;   // of the element, by its indentation
    QByteArray name;

    // The whole text with the children, in the form of indentedXmlText(): the element
    // closed at once when there are none.
    QByteArray joined(QByteArrayView children) const;
    // What follows the head before the first child, and after the last.
    QByteArray beforeChildren() const { return QByteArrayLiteral(">"); }
    QByteArray afterChildren() const;
};

// The text split at the first element of that qualified name that has no content. Throws
// store::Error when the text holds none.
XmlTextSplit splitAtEmptyElement(const QByteArray& text, QLatin1StringView name);

// The largest AgXML file read, and the deepest nesting of elements. A file is read as a stream,
// so its size does not decide its memory; the limit lies far above the export of any ledger
// (a detail takes some 1,300 bytes: it is some six million sales), so that every file the
// program writes reads back. A report nests fewer than ten levels, so a deeper file is no
// report, and refusing it early keeps a hostile file from occupying the program.
inline constexpr qint64 xmlFileMaxBytes = 8LL * 1024 * 1024 * 1024;
inline constexpr int xmlMaxDepth = 64;

// Opens the file for reading. Throws store::Error naming the file when it is missing,
// unreadable or larger than xmlFileMaxBytes.
void openXmlFile(QFile& file);

// The longest single piece of an AgXML file (a comment, a text, a run of blanks between
// elements, a tag): a report's longest value is a name, so a longer piece is no report, and
// refusing it as it grows keeps the memory a file takes small, whatever it holds.
inline constexpr qint64 xmlPieceMaxBytes = 1024 * 1024;

// The most of elements, attributes and texts the reader keeps of the part of a file outside its
// list, and of any one child of the list (each element counted with its name and a share for
// the memory it takes): a report keeps a few kilobytes of each, so a file that would keep more
// is no report, and refusing it as it grows keeps its memory small, whatever it holds.
inline constexpr qint64 xmlKeptMaxBytes = 8 * 1024 * 1024;

// An AgXML file read as a stream, a block at a time, so that what it takes in memory does not
// grow with the file: the file, opened once, and the first element named listName at the
// third level (a child of a child of the root), whose child elements are read one at a time
// by an XmlListWalk.
struct XmlReport {
    // The elements of the file outside the list's children, by their qualified names, with
    // their attributes (namespace declarations included) and texts; the list holds the first
    // of its children of each name, empty.
    QDomDocument document;
    QString listName;
    std::shared_ptr<QFile> file;
};

// Reads the file's elements apart from the list's children, each of those only checked.
// Throws store::Error naming the file when it is missing or unreadable, larger than
// xmlFileMaxBytes, nested deeper than xmlMaxDepth, holds a piece longer than
// xmlPieceMaxBytes, keeps more than xmlKeptMaxBytes outside the list, declares a document type (a
// DOCTYPE may declare entities, which are refused before any is expanded), or is not well-formed.
// The whole file is checked before it returns.
XmlReport readXmlReport(const QString& path, QStringView listName);

class XmlStream;

// The child elements of an XmlReport's list, read one at a time from its file, in order.
class XmlListWalk {
public:
    explicit XmlListWalk(const XmlReport& report);
    ~XmlListWalk();
    XmlListWalk(const XmlListWalk&) = delete;
    XmlListWalk& operator=(const XmlListWalk&) = delete;

    // The next child element of the list, read into `into` (which it replaces); a null
    // element after the last.
    QDomElement next(QDomDocument& into);

private:
    std::unique_ptr<XmlStream> m_stream;
    int m_listDepth = 0; // 0 once the list has ended
};
