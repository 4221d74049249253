#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// The document as UTF-8 text: the declaration line naming UTF-8 as a standalone document,
// then one element a line, each child indented one step deeper than its parent, and a line
// break after every line. Attributes are written in name order.
QByteArray indentedXmlText(const QDomDocument& document);

// Reads and parses an XML file without namespace processing, so that every element keeps
// its qualified name. Throws store::Error naming the file when it is missing or unreadable,
// when it declares a document type (a DOCTYPE may declare entities, which are refused before
// any is expanded), or when it is not well-formed.
QDomDocument readXmlFile(const QString& path);
