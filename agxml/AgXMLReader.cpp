/*
 * Reads an AgXML report file into the fields of TAgXML. LoadXML clears the old document, has
 * readReport gather and check the header and body values, and assigns the fields once that has
 * succeeded. It then places m_detail on the first detail and calls DoDetail for it. From there the
 * caller loops until EndOfDetail is true: NextDetail moves on, and DoDetail must follow it, since
 * NextDetail fills no fields itself. m_walk, m_detail and m_detailDocument together hold the
 * position in the list.
 */
#include "agxml/TAgXML.h"
#include "agxml/XmlElements.h"
#include "agxml/XmlFile.h"
#include "store/Error.h"

#include <initializer_list>
#include <optional>

using namespace Qt::StringLiterals;

// The report values a document supplies, gathered before any of them is assigned, so that a
// document the reader refuses changes nothing.
struct TAgXML::ReportValues {
    QString DocumentIdentifier;
    QString HeaderIdentifier;
    QString FromID;
    QString DateTime;
    QString ShipperID;
    QString ToState;
    QString ReportingYear;
    QString FromYearMonth;
    QString ThruYearMonth;
    QString FertYear;
    bool hasDetails = false;
};

namespace {

using NamedValue = std::pair<QStringView, QString*>;

// A child the reader needs where it looks for it.
QDomElement required(const QDomElement& parent, QStringView name, const QString& fileName) {
    QDomElement child = childNamed(parent, name);
    if (child.isNull())
        throw store::Error(u"The AgXML file \"%1\" lacks the element \"%2\" in \"%3\"."_s.arg(
            fileName, name.toString(), parent.tagName()));
    return child;
}

// An empty element keeps the value already there, unlike in readNamedChildren, where it clears the
// value.
void assignText(QString& value, const QDomElement& element) {
    const QString text = element.text();
    if (!text.isEmpty())
        value = text;
}

// Every child of one of the names sets its value, an empty child an empty value.
void readNamedChildren(const QDomElement& parent, std::initializer_list<NamedValue> values) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        for (const auto& [name, value] : values) {
            if (child.tagName() == name)
                *value = child.text();
        }
    }
}

QString twoDigits(int number) {
    return u"%1"_s.arg(number, 2, 10, QChar(u'0'));
}

// A whole number written in digits alone: a sign or any other character gives none.
std::optional<int> digitsNumber(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Callers pass two characters at most, so the number stays below 100 and cannot overflow.
    int number = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

void TAgXML::LoadXML(const QString& XMLName) {
    // The old report goes first, so a file that is refused leaves no document and no detail to
    // walk, while the report fields keep their earlier values.
    m_document = QDomDocument();
    m_properties = m_fees = m_partners = m_details = m_detail = QDomElement();
    m_requiredTexts.clear();
    m_read = XmlReport();
    m_walk.reset();
    m_detailDocument = QDomDocument();

    XmlReport read = readXmlReport(XMLName, u"ns1:FertilizerTonnageReportDetails");
    const ReportValues values = readReport(read.document, XMLName);
    m_read = std::move(read);
    m_document = m_read.document;
    DocumentIdentifier = values.DocumentIdentifier;
    HeaderIdentifier = values.HeaderIdentifier;
    FromID = values.FromID;
    DateTime = values.DateTime;
    ShipperID = values.ShipperID;
    ToState = values.ToState;
    ReportingYear = values.ReportingYear;
    FromYearMonth = values.FromYearMonth;
    ThruYearMonth = values.ThruYearMonth;
    FertYear = values.FertYear;
    // The walk starts at the first detail, when it has anything in it.
    if (values.hasDetails) {
        m_walk = std::make_unique<XmlListWalk>(m_read);
        // Other elements ahead of the first detail are skipped. The loop has no test for the end
        // of the list; it relies on readReport setting hasDetails only after it has found a
        // detail.
        do
            m_detail = m_walk->next(m_detailDocument);
        while (m_detail.tagName() != u"ns1:FertilizerTonnageReportDetail");
        // A first detail without children counts as no details at all: m_detail turns null,
        // EndOfDetail is true and DoDetail below does nothing.
        if (!hasChildElements(m_detail))
            m_detail = QDomElement();
    }
    DoDetail();
}

TAgXML::ReportValues TAgXML::readReport(const QDomDocument& document,
                                        const QString& fileName) const {
    // The gathering starts from the current fields, so an optional element the document lacks
    // leaves its value as it was.
    ReportValues values{
        DocumentIdentifier, HeaderIdentifier, FromID,        DateTime, ShipperID, ToState,
        ReportingYear,      FromYearMonth,    ThruYearMonth, FertYear, {}};
    const auto need = [&fileName](const QDomElement& parent, QStringView name) {
        return required(parent, name, fileName);
    };
    const QDomElement root = document.documentElement();
    // Elements are known by their prefix: a document that binds it to another namespace is
    // another kind of document, however alike its element names.
    const QString agxmlNamespace = u"urn:cidx:names:specification:ces:schema:all:5:3"_s;
    // A root that does not declare the prefix gets the expected namespace as the default and
    // passes.
    const QString prefixNamespace = root.attribute(u"xmlns:ns1"_s, agxmlNamespace);
    if (prefixNamespace != agxmlNamespace)
        throw store::Error(u"The AgXML file \"%1\" is not a fertilizer tonnage report: its "
                           "prefix \"ns1\" stands for the namespace \"%2\", not \"%3\"."_s.arg(
                               fileName, prefixNamespace, agxmlNamespace));
    const QDomElement header = need(root, u"ns1:Header");
    const QDomElement body = need(root, u"ns1:FertilizerTonnageReportBody");

    // An empty header is accepted and supplies nothing; once it has children, the elements fetched
    // through need are mandatory.
    if (hasChildElements(header)) {
        values.DocumentIdentifier =
            need(need(header, u"ns1:ThisDocumentIdentifier"), u"ns1:DocumentIdentifier").text();
        // HeaderIdentifier keeps the identifier as the document gives it, because
        // DocumentIdentifier is built anew at the end of this method.
        values.HeaderIdentifier = values.DocumentIdentifier;
        values.DateTime = need(need(header, u"ns1:ThisDocumentDateTime"), u"ns1:DateTime").text();
        const QDomElement recipient = need(need(header, u"ns1:To"), u"ns1:PartnerInformation");
        const QDomElement identifier = need(recipient, u"ns1:PartnerIdentifier");
        if (identifier.attribute(u"Agency"_s) == u"Shipper ID")
            values.ShipperID = identifier.text();
        // The state is optional: when an element on this path is missing, ToState stays as it was.
        const QDomElement state =
            childNamed(childNamed(recipient, u"ns1:AddressInformation"), u"ns1:StateOrProvince");
        if (!state.isNull())
            values.ToState = state.text();
        // The sender's own identifier, whatever agency it names.
        const QDomElement sender =
            childNamed(childNamed(childNamed(header, u"ns1:From"), u"ns1:PartnerInformation"),
                       u"ns1:PartnerIdentifier");
        if (!sender.isNull())
            values.FromID = sender.text();
    }

    if (hasChildElements(body)) {
        const QDomElement details = need(body, u"ns1:FertilizerTonnageReportDetails");
        const QDomElement properties = need(body, u"ns1:FertilizerTonnageReportProperties");
        if (hasChildElements(details)) {
            need(details, u"ns1:FertilizerTonnageReportDetail");
            values.hasDetails = true;
        }
        // Else the reporter's, among the report's partners.
        const QDomElement partners = childNamed(body, u"ns1:FertilizerTonnageReportPartners");
        // The search runs only while FromID is empty, for example after an empty sender
        // identifier. A reporter without an identifier lets it go on to the next partner.
        for (QDomElement partner = partners.firstChildElement();
             values.FromID.isEmpty() && !partner.isNull(); partner = partner.nextSiblingElement()) {
            if (partner.attribute(u"PartnerRole"_s) == u"Reporter")
                values.FromID = childNamed(childNamed(partner, u"ns1:PartnerInformation"),
                                           u"ns1:PartnerIdentifier")
                                    .text();
        }
        if (hasChildElements(properties)) {
            assignText(values.ReportingYear, need(properties, u"ns1:ReportingYear"));
            const QDomElement period = need(properties, u"ns1:ReportingPeriod");
            if (hasChildElements(period)) {
                assignText(values.FromYearMonth, need(period, u"ns1:FromYearMonth"));
                assignText(values.ThruYearMonth, need(period, u"ns1:ThruYearMonth"));
            }
        }
    }

    // The fertilizer year runs from July to June: "2015-07" and "2016-03" are both in "1516".
    // A sign would make a year such as "95-4", a month past 12 a period nobody reported.
    const std::optional<int> month = digitsNumber(values.FromYearMonth.mid(5, 2));
    // Positions count from 0, so "2015-07" gives month 7 and year 15. A text that is too short
    // yields an empty piece, which is no number and is refused below.
    const std::optional<int> year = digitsNumber(values.FromYearMonth.mid(2, 2));
    if (!month || !year || *month < 1 || *month > 12)
        throw store::Error(u"The AgXML file \"%1\" gives no year and month in "
                           "\"ns1:FromYearMonth\": \"%2\"."_s.arg(fileName, values.FromYearMonth));
    // From July on, a period belongs to the fertilizer year that ends in the next calendar year:
    // "2015-07" gives 16 and "1999-07" gives 0.
    const int endingYear = (*month > 6 ? *year + 1 : *year) % 100;
    // Adding 99 modulo 100 steps back one year without going negative: an ending year of 0 gives
    // "9900".
    values.FertYear = twoDigits((endingYear + 99) % 100) + twoDigits(endingYear);
    // Period is not read from the document; the value the object already holds goes in.
    values.DocumentIdentifier = values.ToState + Period + twoDigits(endingYear) + values.ShipperID;
    return values;
}

bool TAgXML::EndOfDetail() const {
    return m_detail.isNull() || !hasChildElements(m_detail);
}

void TAgXML::NextDetail() {
    // m_detail is set only after LoadXML has created m_walk, so this test also guards the call
    // below.
    if (m_detail.isNull())
        return;
    m_detail = m_walk->next(m_detailDocument);
}

// An element the detail lacks leaves its fields as they were, and so does an empty text read by
// assignText; empty grade and micronutrient values are taken over. A null m_detail has no
// children, so nothing changes.
void TAgXML::DoDetail() {
    for (QDomElement child = m_detail.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == u"ns1:GradeAnalysis")
            readNamedChildren(child, {{u"ns1:N", &N}, {u"ns1:P", &P}, {u"ns1:K", &K}});
        else if (name == u"ns1:MicroNutrients")
            readNamedChildren(child, {{u"ns1:Ca", &Ca},
                                      {u"ns1:Mg", &Mg},
                                      {u"ns1:S", &S},
                                      {u"ns1:Cl", &Cl},
                                      {u"ns1:B", &B},
                                      {u"ns1:Cu", &Cu},
                                      {u"ns1:Fe", &Fe},
                                      {u"ns1:Mn", &Mn},
                                      {u"ns1:Zn", &Zn},
                                      {u"ns1:Mo", &Mo}});
        else if (name == u"ns1:ProductIdentifier")
            assignText(FertCode, child);
        else if (name == u"ns1:ProductName")
            assignText(FertName, child);
        else if (name == u"ns1:County")
            assignText(County, child);
        else if (name == u"ns1:Container")
            assignText(Container, child);
        else if (name == u"ns1:FertilizerType")
            readUses(child);
    }
}

// Every use quantity the type does not give is 0, and so is one without a measurement value.
// The unit is not read: every quantity counts as tons.
void TAgXML::readUses(const QDomElement& fertilizerType) {
    // The reset comes first, so that no quantity of the detail before carries over into a use this
    // one does not name.
    Farm = NonFarm = Lime = m_peat = m_soilAmendments = u"0"_s;
    const NamedValue uses[] = {{u"ns1:FarmUse", &Farm},
                               {u"ns1:NonFarmUse", &NonFarm},
                               {u"ns1:Peat", &m_peat},
                               {u"ns1:SoilAmendments", &m_soilAmendments},
                               {u"ns1:Lime", &Lime}};
    for (QDomElement use = fertilizerType.firstChildElement(); !use.isNull();
         use = use.nextSiblingElement()) {
        for (const auto& [name, value] : uses) {
            if (use.tagName() != name)
                continue;
            // The first child of a use is taken as its measurement, whatever its name.
            const QDomElement measurement = use.firstChildElement();
            const QDomElement measured = childNamed(measurement, u"ns1:MeasurementValue");
            if (!measured.isNull())
                *value = measured.text();
        }
    }
}
