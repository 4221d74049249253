/*
 * Builds a tonnage report as a DOM tree from the members of TAgXML and saves it as a file. DoAgXML
 * must come first, since it creates the skeleton to which DoFees, DoPartners and Details add their
 * parts. Details writes one detail from the current members, so a caller sets them before each
 * call. SaveXML comes last: it checks the texts that must not be empty, validates the finished
 * text against the schema, and replaces the file only when both pass.
 */
#include "agxml/AgXMLValues.h"
#include "agxml/SchemaCheck.h"
#include "agxml/TAgXML.h"
#include "agxml/XmlElements.h"
#include "agxml/XmlFile.h"
#include "store/Error.h"
#include "store/FileReplace.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// These meanings are stored beside the elements in m_requiredTexts, so that SaveXML can tell the
// user which value is empty.
const auto kDocumentIdentifierMeaning = u"the document identifier (DocumentIdentifier)"_s;
const auto kFromNameMeaning = u"the sender's name (FromName)"_s;
const auto kToNameMeaning = u"the recipient's name (ToName)"_s;
const auto kShipperIDMeaning = u"the shipper ID (ShipperID)"_s;

// Every fee of a report goes into one "ns1:Fees", which follows the submission time.
QDomElement insertFees(QDomElement properties) {
    QDomElement fees = properties.ownerDocument().createElement(u"ns1:Fees"_s);
    // Placing the fees behind the submission time, not at the end, gives the same order whether
    // DoFees or DoPartners runs first.
    properties.insertAfter(fees, childNamed(properties, u"ns1:SubmissionDateTime"));
    return fees;
}

void appendFeeTo(QDomElement fees, const QString& feeName, const QString& amount,
                 const QString& currency) {
    QDomElement fee = appendElement(fees, u"ns1:Fee"_s);
    appendElement(fee, u"ns1:FeeType"_s, feeName);
    QDomElement money = appendElement(fee, u"ns1:MonetaryAmount"_s);
    appendElement(money, u"ns1:MonetaryValue"_s, amount);
    // An empty currency means US dollars.
    appendElement(money, u"ns1:CurrencyCode"_s, currency.isEmpty() ? u"USD"_s : currency);
}

void appendMeasurement(QDomElement parent, const QString& value, const QString& unit) {
    QDomElement measurement = appendElement(parent, u"ns1:Measurement"_s);
    appendElement(measurement, u"ns1:MeasurementValue"_s, value);
    appendElement(measurement, u"ns1:UnitOfMeasureCode"_s, unit);
}

} // namespace

TAgXML::TAgXML(QString userFolder) : m_userFolder(std::move(userFolder)) {}

void TAgXML::DoAgXML() {
    // A document taken over by LoadXML has a root element too, so it is refused here in the same
    // way.
    if (!m_document.documentElement().isNull())
        throw store::Error(u"DoAgXML builds a report only once; a new report needs a new "
                           "TAgXML."_s);
    QDomElement root = m_document.createElement(u"ns1:FertilizerTonnageReport"_s);
    root.setAttribute(u"xmlns:ns1"_s, u"urn:cidx:names:specification:ces:schema:all:5:3"_s);
    root.setAttribute(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s);
    m_document.appendChild(root);

    QDomElement header = appendElement(root, u"ns1:Header"_s);
    QDomElement identifier = appendElement(header, u"ns1:ThisDocumentIdentifier"_s);
    // The element itself is remembered, not its text, so SaveXML judges what the element holds at
    // that time.
    m_requiredTexts.emplace_back(
        appendElement(identifier, u"ns1:DocumentIdentifier"_s, DocumentIdentifier),
        kDocumentIdentifierMeaning);
    QDomElement time = appendElement(header, u"ns1:ThisDocumentDateTime"_s);
    // The time of building is written here, not the DateTime member, which LoadXML fills.
    appendElement(time, u"ns1:DateTime"_s, AgXMLNow())
        .setAttribute(u"DateTimeQualifier"_s, u"On"_s);
    appendPartner(appendElement(header, u"ns1:From"_s), FromName, kFromNameMeaning);
    appendPartner(appendElement(header, u"ns1:To"_s), ToName, kToNameMeaning);

    QDomElement body = appendElement(root, u"ns1:FertilizerTonnageReportBody"_s);
    // From here on m_properties is not null, which is how requireSkeleton and SaveXML know that
    // the report exists.
    m_properties = appendElement(body, u"ns1:FertilizerTonnageReportProperties"_s);
    appendElement(m_properties, u"ns1:ReportingYear"_s, ReportingYear);
    QDomElement period = appendElement(m_properties, u"ns1:ReportingPeriod"_s);
    appendElement(period, u"ns1:FromYearMonth"_s, FromYearMonth);
    appendElement(period, u"ns1:ThruYearMonth"_s, ThruYearMonth);
    // The members are copied into the tree now, so they must be set before this method runs; a
    // later change to them does not reach these elements.
    appendElement(m_properties, u"ns1:SubmissionDateTime"_s, SubmissionDateTime);
    m_partners = appendElement(body, u"ns1:FertilizerTonnageReportPartners"_s);
    m_details = appendElement(body, u"ns1:FertilizerTonnageReportDetails"_s);
}

void TAgXML::DoFees(const QString& FeeName, double Value, const QString& Currency) {
    // A negative amount becomes "0", and so does NaN, because it is not greater than zero.
    appendFee(FeeName, Value > 0 ? AgXMLNumber(Value) : u"0"_s, Currency);
}

void TAgXML::DoFees(const QString& FeeName, const QString& Value, const QString& Currency) {
    // The amount is written as handed, so it must already be in the report's number form.
    static const QRegularExpression decimal(uR"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"_s);
    if (!decimal.match(Value).hasMatch())
        throw store::Error(u"The fee amount \"%1\" is not a number."_s.arg(Value));
    // A negative number passes the pattern but is written as "0". A positive one keeps its text
    // unchanged, with its own count of decimals.
    appendFee(FeeName, QLocale::c().toDouble(Value.trimmed()) > 0 ? Value : u"0"_s, Currency);
}

void TAgXML::appendFee(const QString& feeName, const QString& amount, const QString& currency) {
    requireSkeleton("DoFees");
    // The first fee creates the shared element and later ones join it. While m_fees is null,
    // SaveXML adds a zero fee of its own.
    if (m_fees.isNull())
        m_fees = insertFees(m_properties);
    appendFeeTo(m_fees, feeName, amount, currency);
}

// Nothing here checks for an earlier call, so a second one would append the same elements again.
// The reporter is the sender once more, with the same name and shipper ID.
void TAgXML::DoPartners() {
    requireSkeleton("DoPartners");
    appendElement(m_properties, u"ns1:FertilizerMaterialReportingType"_s, u"Ingredient Material"_s);
    appendElement(m_properties, u"ns1:PaymentMethodCode"_s, u"CHK"_s);
    QDomElement reporter = appendElement(m_partners, u"ns1:OtherPartner"_s);
    reporter.setAttribute(u"PartnerRole"_s, u"Reporter"_s);
    appendPartner(reporter, FromName, kFromNameMeaning);
}

void TAgXML::Details() {
    requireSkeleton("Details");
    // The shortened code is kept because it also decides the custom mixture flag at the end.
    const QString productCode = AgXMLProductCode(FertCode);
    QDomElement detail = appendElement(m_details, u"ns1:FertilizerTonnageReportDetail"_s);
    appendElement(detail, u"ns1:ProductIdentifier"_s, productCode)
        .setAttribute(u"Agency"_s, u"UFTRSCode"_s);

    QDomElement grade = appendElement(detail, u"ns1:GradeAnalysis"_s);
    for (const auto& [name, value] :
         {std::pair{u"ns1:N"_s, &N}, {u"ns1:P"_s, &P}, {u"ns1:K"_s, &K}})
        setChildText(grade, name, *value);
    QDomElement nutrients = appendElement(detail, u"ns1:MicroNutrients"_s);
    for (const auto& [name, value] : {std::pair{u"ns1:Ca"_s, &Ca},
                                      {u"ns1:Mg"_s, &Mg},
                                      {u"ns1:S"_s, &S},
                                      {u"ns1:Cl"_s, &Cl},
                                      {u"ns1:B"_s, &B},
                                      {u"ns1:Cu"_s, &Cu},
                                      {u"ns1:Fe"_s, &Fe},
                                      {u"ns1:Mn"_s, &Mn},
                                      {u"ns1:Zn"_s, &Zn},
                                      {u"ns1:Mo"_s, &Mo}})
        setChildText(nutrients, name, *value);

    // The name is optional, and an empty one is refused: a sale without a grade has none.
    if (!FertName.trimmed().isEmpty())
        appendElement(detail, u"ns1:ProductName"_s, FertName);
    appendElement(detail, u"ns1:Container"_s, Container);
    QDomElement type = appendElement(detail, u"ns1:FertilizerType"_s);
    // Farm and non-farm use are written whatever their value, zero included, so they go straight
    // to appendMeasurement.
    appendMeasurement(appendElement(type, u"ns1:FarmUse"_s), Farm, u"STN"_s);
    appendMeasurement(appendElement(type, u"ns1:NonFarmUse"_s), NonFarm, u"STN"_s);
    bool wholeNumber = false;
    // Lime must be a whole number above zero: "0", "2.5" and an empty text give no element. The
    // test comes before the call because the "ns1:Lime" parent is created as an argument and would
    // stay behind empty if AddMeasurement then added nothing.
    if (Lime.toInt(&wholeNumber) > 0 && wholeNumber)
        AddMeasurement(appendElement(type, u"ns1:Lime"_s), Lime, u"STN2"_s);
    appendElement(detail, u"ns1:County"_s, County);
    // A code such as "000" is shortened to "0" and marks a custom mixture.
    appendElement(detail, u"ns1:IsCustomMixture"_s, productCode == u"0" ? u"1"_s : u"0"_s);
}

// A value that is not a number, or is not above zero, adds nothing; the parent the caller made
// stays as it is.
void TAgXML::AddMeasurement(QDomElement parent, const QString& value, const QString& unit) {
    bool number = false;
    if (QLocale::c().toDouble(value.trimmed(), &number) > 0 && number)
        appendMeasurement(parent, value, unit);
}

// Registers both the name and the shipper ID as required texts, so a partner added through this
// method is covered by the check in SaveXML.
void TAgXML::appendPartner(QDomElement parent, const QString& name, const QString& nameMeaning) {
    QDomElement information = appendElement(parent, u"ns1:PartnerInformation"_s);
    m_requiredTexts.emplace_back(appendElement(information, u"ns1:PartnerName"_s, name),
                                 nameMeaning);
    QDomElement identifier = appendElement(information, u"ns1:PartnerIdentifier"_s, ShipperID);
    identifier.setAttribute(u"Agency"_s, u"Other"_s);
    m_requiredTexts.emplace_back(identifier, kShipperIDMeaning);
}

// The operation name goes into the message, so that the caller learns which method was called too
// early.
void TAgXML::requireSkeleton(const char* operation) const {
    if (m_properties.isNull())
        throw store::Error(
            u"%1 needs the report that DoAgXML builds."_s.arg(QLatin1StringView(operation)));
}

QString TAgXML::fileNameOf(const QString& XMLName) const {
    // The parts are joined as they are: no separator is added, so the folder must bring its own.
    return m_userFolder + XMLName + u".xml"_s;
}

void TAgXML::SaveXML(const QString& XMLName) const {
    const QString path = fileNameOf(XMLName);
    if (m_properties.isNull())
        throw store::Error(
            u"The AgXML file \"%1\" is not written: there is no report to write."_s.arg(path));
    // A state's intake refuses a report with an empty name or identifier.
    for (const auto& [element, meaning] : m_requiredTexts) {
        // A text of blanks alone counts as empty.
        if (element.text().trimmed().isEmpty())
            throw store::Error(
                u"The AgXML file \"%1\" is not written: %2 is empty."_s.arg(path, meaning));
    }

    QByteArray text;
    if (m_fees.isNull()) {
        // Written into a copy, so that fees added later are not preceded by it.
        QDomDocument copy = m_document.cloneNode(true).toDocument();
        // The properties are looked up again in the copy, because m_properties points into the
        // original tree and a fee inserted there would stay in the report.
        const QDomElement body =
            childNamed(copy.documentElement(), u"ns1:FertilizerTonnageReportBody");
        appendFeeTo(insertFees(childNamed(body, u"ns1:FertilizerTonnageReportProperties")),
                    u"Tonnage Tax"_s, u"0"_s, u"USD"_s);
        text = indentedXmlText(copy);
    } else {
        text = indentedXmlText(m_document);
    }

    // A file the state's intake would refuse is not written.
    const std::vector<SchemaProblem> problems = SchemaProblemsOf(text, {}, 1);
    // The empty schema argument selects the built-in schema, and the limit of 1 is enough because
    // the message shows the first problem alone.
    if (!problems.empty())
        throw store::Error(
            u"The AgXML file \"%1\" is not written: %2"_s.arg(path, problems.front().text()));

    // The bytes written are the very ones that were validated; formatting the document again here
    // would break that link.
    store::files::replaceFile(path, text);
}
