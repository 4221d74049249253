/*
 * Finds and edits child elements through QDom handles, which share their node, so a change made
 * through a copied element reaches the document itself.
 */
#include "agxml/XmlElements.h"

#include <QDomDocument>
#include <QDomText>

QDomElement childNamed(const QDomElement& parent, QStringView name) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // The prefix counts in this comparison: "Header" does not match "ns1:Header".
        if (child.tagName() == name)
            return child;
    }
    return {};
}

bool hasChildElements(const QDomElement& element) {
    return !element.firstChildElement().isNull();
}

void appendText(QDomElement& element, const QString& text) {
    if (!text.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(text));
}

void setChildText(QDomElement& parent, const QString& name, const QString& text) {
    QDomElement child = childNamed(parent, name);
    if (child.isNull())
        child = parent.appendChild(parent.ownerDocument().createElement(name)).toElement();
    // Clears every child node, nested elements included, so setting "A" and then "B" leaves "B",
    // not "AB"; an empty text leaves the element empty.
    while (!child.firstChild().isNull())
        child.removeChild(child.firstChild());
    appendText(child, text);
}

QDomElement appendElement(QDomElement parent, const QString& name, const QString& text) {
    QDomElement child = parent.ownerDocument().createElement(name);
    appendText(child, text);
    parent.appendChild(child);
    return child;
}
