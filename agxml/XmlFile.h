#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <vector>

// The document as UTF-8 text: the declaration line naming UTF-8 as a standalone document,
// then one element a line, each child indented one step deeper than its parent, and a line
// break after every line. Attributes are written in name order.
QByteArray indentedXmlText(const QDomDocument& document);

// The largest AgXML file read, and the deepest nesting of elements: a report nests fewer
// than ten levels, so a deeper file is no report, and refusing it early keeps a hostile file
// from occupying the program.
inline constexpr qint64 xmlFileMaxBytes = 256LL * 1024 * 1024;
inline constexpr int xmlMaxDepth = 64;

// Opens the file for reading. Throws store::Error naming the file when it is missing,
// unreadable or larger than xmlFileMaxBytes.
void openXmlFile(QFile& file);

// An XML file read without namespace processing, so that every element keeps its qualified
// name, with the elements of one list apart: the document holds each of them as an empty
// element of its name, and parseListElement() parses one from the file's text when it is
// needed. A report of many details so takes little more memory than its text.
struct XmlReport {
    struct ListElement {
        QString name;
        qsizetype begin; // bytes in text
        qsizetype end;
    };
    QDomDocument document;
    QByteArray text; // UTF-8
    std::vector<ListElement> listElements;
};

// Reads the file, keeping apart the child elements of the first element named listName at
// the third level (a child of a child of the root).
// Throws store::Error naming the file when it is missing or unreadable, larger than
// xmlFileMaxBytes, nested deeper than xmlMaxDepth, when it declares a document type (a
// DOCTYPE may declare entities, which are refused before any is expanded), or when it is not
// well-formed. The limits are checked in one pass before any document is built.
XmlReport readXmlReport(const QString& path, QStringView listName);

// The element of the list at index, parsed into `into`; a null element past the end.
QDomElement parseListElement(const XmlReport& report, size_t index, QDomDocument& into);
