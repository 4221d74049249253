#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// The document as UTF-8 text: the declaration line naming UTF-8 as a standalone document,
// then one element a line, each child indented one step deeper than its parent, and a line
// break after every line. Attributes are written in name order.
QByteArray indentedXmlText(const QDomDocument& document);

// The largest AgXML file read, and the deepest nesting of elements: a report nests fewer
// than ten levels, so a deeper file is no report, and refusing it early keeps a hostile file
// from occupying the program.
inline constexpr qint64 xmlFileMaxBytes = 256LL * 1024 * 1024;
inline constexpr int xmlMaxDepth = 64;

// Reads and parses an XML file without namespace processing, so that every element keeps
// its qualified name. Throws store::Error naming the file when it is missing or unreadable,
// larger than xmlFileMaxBytes, nested deeper than xmlMaxDepth, when it declares a document
// type (a DOCTYPE may declare entities, which are refused before any is expanded), or when it
// is not well-formed. The limits are checked in one quick pass before the document is built.
QDomDocument readXmlFile(const QString& path);
