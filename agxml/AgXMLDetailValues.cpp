/*
 * Maps the name of a detail element, written without the "ns1:" prefix, to a pointer to the member
 * that holds its value.
 */
#include "agxml/TAgXML.h"

#include <utility>

QString TAgXML::*TAgXML::DetailValue(QStringView element) {
    static const std::pair<QStringView, QString TAgXML::*> values[] = {
        {u"FertCode", &TAgXML::FertCode},
        {u"N", &TAgXML::N},
        {u"P", &TAgXML::P},
        {u"K", &TAgXML::K},
        {u"Ca", &TAgXML::Ca},
        {u"Mg", &TAgXML::Mg},
        {u"S", &TAgXML::S},
        {u"Cl", &TAgXML::Cl},
        {u"B", &TAgXML::B},
        {u"Cu", &TAgXML::Cu},
        {u"Fe", &TAgXML::Fe},
        {u"Mn", &TAgXML::Mn},
        {u"Zn", &TAgXML::Zn},
        {u"Mo", &TAgXML::Mo},
        {u"Container", &TAgXML::Container},
        {u"County", &TAgXML::County},
    };
    for (const auto& [name, value] : values) {
        if (name == element)
            return value;
    }
    // Names must match in letter case too; one outside the table, such as "FertName", gives null.
    return nullptr;
}
