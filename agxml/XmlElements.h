#pragma once

#include <QDomElement>
#include <QString>

// Element helpers over a document parsed or built without namespace processing, where an
// element is known by its qualified name ("ns1:Header").

// The first child element with that qualified name; a null element when there is none.
QDomElement childNamed(const QDomElement& parent, QStringView name);

bool hasChildElements(const QDomElement& element);

// Appends a text node unless the text is empty (an empty element stays empty).
void appendText(QDomElement& element, const QString& text);

// Sets the text of the first child of that name, appending the child when it is missing.
void setChildText(QDomElement& parent, const QString& name, const QString& text);

// Appends a new child element, holding the text when it is not empty.
QDomElement appendElement(QDomElement parent, const QString& name, const QString& text = {});
