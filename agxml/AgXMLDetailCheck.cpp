/*
 * Checks the details list of a loaded report for elements that must be there and elements that
 * must not. CheckDetails walks the list afresh through m_read, keeping one element parsed at a
 * time, and hands each detail to checkDetail with its number. The first mismatch throws
 * store::Error through refused, so the details after it go unexamined. Element names are compared,
 * not values.
 */
#include "agxml/TAgXML.h"
#include "agxml/XmlElements.h"
#include "store/Error.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kDetail = u"ns1:FertilizerTonnageReportDetail"_s;

// The children a detail must have, and the lists whose children are known.
const QStringList& requiredChildren() {
    static const QStringList names{u"ns1:ProductIdentifier"_s, u"ns1:GradeAnalysis"_s,
                                   u"ns1:Container"_s, u"ns1:County"_s, u"ns1:FertilizerType"_s};
    return names;
}

struct KnownList {
    QString name;
    QStringList children;
    // When set, each name in children must occur; otherwise a subset will do, and just the names
    // outside the list are refused.
    bool allRequired;
};

const std::vector<KnownList>& knownLists() {
    static const std::vector<KnownList> lists{
        {u"ns1:GradeAnalysis"_s, {u"ns1:N"_s, u"ns1:P"_s, u"ns1:K"_s}, true},
        {u"ns1:MicroNutrients"_s,
         {u"ns1:Ca"_s, u"ns1:Mg"_s, u"ns1:S"_s, u"ns1:Cl"_s, u"ns1:B"_s, u"ns1:Cu"_s, u"ns1:Fe"_s,
          u"ns1:Mn"_s, u"ns1:Zn"_s, u"ns1:Mo"_s},
         false},
    };
    return lists;
}

store::Error refused(int number, const QString& message) {
    return store::Error(u"detail %1: %2"_s.arg(number).arg(message));
}

void checkDetail(const QDomElement& detail, int number) {
    for (const QString& name : requiredChildren()) {
        if (childNamed(detail, name).isNull())
            throw refused(number, u"the element \"%1\" is missing"_s.arg(name));
    }
    // A list the detail lacks is passed over: ns1:MicroNutrients may be absent, while
    // ns1:GradeAnalysis was already demanded above. A grade analysis with ns1:N and ns1:P but no
    // ns1:K gets through the child loop and fails in the loop after it.
    for (const KnownList& list : knownLists()) {
        const QDomElement element = childNamed(detail, list.name);
        if (element.isNull())
            continue;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!list.children.contains(child.tagName()))
                throw refused(number, u"\"%1\" holds the foreign element \"%2\""_s.arg(
                                          list.name, child.tagName()));
        }
        for (const QString& name : list.children) {
            if (list.allRequired && childNamed(element, name).isNull())
                throw refused(number,
                              u"the element \"%1\" is missing in \"%2\""_s.arg(name, list.name));
        }
    }
}

} // namespace

void TAgXML::CheckDetails() const {
    // Without a current detail there is nothing to check, and the report passes.
    if (m_detail.isNull())
        return;
    int number = 0;
    QDomDocument parsed; // one element of the list at a time
    XmlListWalk walk(m_read);
    for (QDomElement element = walk.next(parsed); !element.isNull(); element = walk.next(parsed)) {
        if (element.tagName() != kDetail)
            throw store::Error(
                u"The details list holds the foreign element \"%1\"."_s.arg(element.tagName()));
        // A detail without children ends the walk.
        if (!hasChildElements(element))
            return;
        // The number is raised before its use, so messages count details from 1.
        checkDetail(element, ++number);
    }
}
