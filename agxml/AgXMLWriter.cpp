/*
 * Builds a tonnage report and writes it as an XML file once it has passed the schema check.
 * DoAgXML comes first and lays down the skeleton as a DOM tree; DoFees and DoPartners add to it,
 * while Details appends indented text to m_detailText, outside the tree. Writing joins the two by
 * splitting the skeleton's text at its empty details element. SaveXML does so in one go; BeginXML
 * and EndXML do it as a stream, with Details passing the text on in pieces. Fees and partners must
 * be in place before BeginXML, which fixes the skeleton's text.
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

const auto kDocumentIdentifierMeaning = u"the document identifier (DocumentIdentifier)"_s;
const auto kFromNameMeaning = u"the sender's name (FromName)"_s;
const auto kToNameMeaning = u"the recipient's name (ToName)"_s;
const auto kShipperIDMeaning = u"the shipper ID (ShipperID)"_s;

// Every fee of a report goes into one "ns1:Fees", which follows the submission time.
QDomElement insertFees(QDomElement properties) {
    QDomElement fees = properties.ownerDocument().createElement(u"ns1:Fees"_s);
    // Inserted rather than appended, so that the fees stay ahead of what DoPartners appends to the
    // properties, whichever of the two is called first.
    properties.insertAfter(fees, childNamed(properties, u"ns1:SubmissionDateTime"));
    return fees;
}

void appendFeeTo(QDomElement fees, const QString& feeName, const QString& amount,
                 const QString& currency) {
    QDomElement fee = appendElement(fees, u"ns1:Fee"_s);
    appendElement(fee, u"ns1:FeeType"_s, feeName);
    QDomElement money = appendElement(fee, u"ns1:MonetaryAmount"_s);
    appendElement(money, u"ns1:MonetaryValue"_s, amount);
    appendElement(money, u"ns1:CurrencyCode"_s, currency.isEmpty() ? u"USD"_s : currency);
}

// The most of the details' text kept before a stream writes it out.
constexpr qsizetype kStreamPiece = qsizetype(1) << 20;

const auto kDetailsName = "ns1:FertilizerTonnageReportDetails"_L1;

} // namespace

// The file a stream writes and the check of its text, which go together.
struct TAgXML::Stream {
    QString path;
    store::files::FileReplacement file;
    SchemaStreamCheck check{1};
    XmlTextSplit document;
    // Tells whether the details element has been opened for children; if not, EndXML closes it as
    // an empty element.
    bool anyDetail = false;

    explicit Stream(const QString& to) : path(to), file(to) {}
    void write(QByteArrayView bytes) {
        // File and check get the same bytes, so the text that is judged is the text that is
        // committed.
        file.write(bytes);
        check.add(bytes);
    }
};

TAgXML::TAgXML(QString userFolder) : m_userFolder(std::move(userFolder)) {}
TAgXML::~TAgXML() = default;

void TAgXML::DoAgXML() {
    // A loaded document counts as well, since LoadXML fills m_document.
    if (!m_document.documentElement().isNull())
        throw store::Error(u"DoAgXML builds a report only once; a new report needs a new "
                           "TAgXML."_s);
    QDomElement root = m_document.createElement(u"ns1:FertilizerTonnageReport"_s);
    root.setAttribute(u"xmlns:ns1"_s, u"urn:cidx:names:specification:ces:schema:all:5:3"_s);
    root.setAttribute(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s);
    m_document.appendChild(root);

    QDomElement header = appendElement(root, u"ns1:Header"_s);
    QDomElement identifier = appendElement(header, u"ns1:ThisDocumentIdentifier"_s);
    // Elements whose text must not be empty are noted with a name for the error message, and
    // skeletonText tests them at writing. The texts are taken from the fields now, so a field
    // changed later does not reach the document.
    m_requiredTexts.emplace_back(
        appendElement(identifier, u"ns1:DocumentIdentifier"_s, DocumentIdentifier),
        kDocumentIdentifierMeaning);
    QDomElement time = appendElement(header, u"ns1:ThisDocumentDateTime"_s);
    appendElement(time, u"ns1:DateTime"_s, AgXMLNow())
        .setAttribute(u"DateTimeQualifier"_s, u"On"_s);
    appendPartner(appendElement(header, u"ns1:From"_s), FromName, kFromNameMeaning);
    appendPartner(appendElement(header, u"ns1:To"_s), ToName, kToNameMeaning);

    QDomElement body = appendElement(root, u"ns1:FertilizerTonnageReportBody"_s);
    m_properties = appendElement(body, u"ns1:FertilizerTonnageReportProperties"_s);
    appendElement(m_properties, u"ns1:ReportingYear"_s, ReportingYear);
    QDomElement period = appendElement(m_properties, u"ns1:ReportingPeriod"_s);
    appendElement(period, u"ns1:FromYearMonth"_s, FromYearMonth);
    appendElement(period, u"ns1:ThruYearMonth"_s, ThruYearMonth);
    appendElement(m_properties, u"ns1:SubmissionDateTime"_s, SubmissionDateTime);
    m_partners = appendElement(body, u"ns1:FertilizerTonnageReportPartners"_s);
    // Stays empty in the tree: it marks the place where the text of the details goes in.
    m_details = appendElement(body, u"ns1:FertilizerTonnageReportDetails"_s);
}

void TAgXML::DoFees(const QString& FeeName, double Value, const QString& Currency) {
    // Zero, a negative value and NaN all fail the comparison and are written as "0".
    appendFee(FeeName, Value > 0 ? AgXMLNumber(Value) : u"0"_s, Currency);
}

void TAgXML::DoFees(const QString& FeeName, const QString& Value, const QString& Currency) {
    // The amount is written as handed, so it must already be in the report's number form.
    static const QRegularExpression decimal(uR"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)\s*$)"_s);
    // An exponent or a grouping comma is refused, as in "1,250"; a sign, outer blanks and forms
    // such as "5." or ".5" pass.
    if (!decimal.match(Value).hasMatch())
        throw store::Error(u"The fee amount \"%1\" is not a number."_s.arg(Value));
    // A positive amount keeps its text as given, while "-2.50" matches the pattern and is written
    // as "0".
    appendFee(FeeName, QLocale::c().toDouble(Value.trimmed()) > 0 ? Value : u"0"_s, Currency);
}

void TAgXML::appendFee(const QString& feeName, const QString& amount, const QString& currency) {
    requireSkeleton("DoFees");
    // The element is made with the first fee, so a null m_fees tells skeletonText that the report
    // has none.
    if (m_fees.isNull())
        m_fees = insertFees(m_properties);
    appendFeeTo(m_fees, feeName, amount, currency);
}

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
    // The shortened code also decides ns1:IsCustomMixture below: "000" becomes "0" and gives "1",
    // while "001" becomes "1" and gives "0".
    const QString productCode = AgXMLProductCode(FertCode);
    IndentedXmlText text(m_detailText);
    // The levels continue the nesting of the skeleton: the root is 0, the body 1 and the details
    // list 2, so a detail stands at 3. Each open needs a close with the same level and name.
    text.open(3, "ns1:FertilizerTonnageReportDetail"_L1);
    text.element(4, "ns1:ProductIdentifier"_L1, productCode, "Agency"_L1, "UFTRSCode"_L1);

    text.open(4, "ns1:GradeAnalysis"_L1);
    for (const auto& [name, value] :
         {std::pair{"ns1:N"_L1, &N}, {"ns1:P"_L1, &P}, {"ns1:K"_L1, &K}})
        text.element(5, name, *value);
    text.close(4, "ns1:GradeAnalysis"_L1);
    text.open(4, "ns1:MicroNutrients"_L1);
    for (const auto& [name, value] : {std::pair{"ns1:Ca"_L1, &Ca},
                                      {"ns1:Mg"_L1, &Mg},
                                      {"ns1:S"_L1, &S},
                                      {"ns1:Cl"_L1, &Cl},
                                      {"ns1:B"_L1, &B},
                                      {"ns1:Cu"_L1, &Cu},
                                      {"ns1:Fe"_L1, &Fe},
                                      {"ns1:Mn"_L1, &Mn},
                                      {"ns1:Zn"_L1, &Zn},
                                      {"ns1:Mo"_L1, &Mo}})
        text.element(5, name, *value);
    text.close(4, "ns1:MicroNutrients"_L1);

    // The name is optional, and an empty one is refused: a sale without a grade has none.
    if (!FertName.trimmed().isEmpty())
        text.element(4, "ns1:ProductName"_L1, FertName);
    text.element(4, "ns1:Container"_L1, Container);
    text.open(4, "ns1:FertilizerType"_L1);
    const auto measurement = [&text](QLatin1StringView use, const QString& value,
                                     const QString& unit) {
        text.open(5, use);
        text.open(6, "ns1:Measurement"_L1);
        text.element(7, "ns1:MeasurementValue"_L1, value);
        text.element(7, "ns1:UnitOfMeasureCode"_L1, unit);
        text.close(6, "ns1:Measurement"_L1);
        text.close(5, use);
    };
    measurement("ns1:FarmUse"_L1, Farm, u"STN"_s);
    measurement("ns1:NonFarmUse"_L1, NonFarm, u"STN"_s);
    bool wholeNumber = false;
    if (Lime.toInt(&wholeNumber) > 0 && wholeNumber) {
        // Lime is measured only in tons above zero; otherwise its element stays empty.
        bool number = false;
        if (QLocale::c().toDouble(Lime.trimmed(), &number) > 0 && number)
            measurement("ns1:Lime"_L1, Lime, u"STN2"_s);
        else
            text.element(5, "ns1:Lime"_L1, {});
    }
    text.close(4, "ns1:FertilizerType"_L1);
    text.element(4, "ns1:County"_L1, County);
    text.element(4, "ns1:IsCustomMixture"_L1, productCode == u"0" ? u"1"_s : u"0"_s);
    text.close(3, "ns1:FertilizerTonnageReportDetail"_L1);
    // Tested after a whole detail, so a piece may run past 1048576 bytes but does not end inside
    // an element. Without a stream the text gathers for SaveXML.
    if (m_stream && m_detailText.size() >= kStreamPiece)
        writeDetails(*m_stream);
}

// The name and ShipperID both become required texts; nameMeaning lets the message say which name
// is empty.
void TAgXML::appendPartner(QDomElement parent, const QString& name, const QString& nameMeaning) {
    QDomElement information = appendElement(parent, u"ns1:PartnerInformation"_s);
    m_requiredTexts.emplace_back(appendElement(information, u"ns1:PartnerName"_s, name),
                                 nameMeaning);
    QDomElement identifier = appendElement(information, u"ns1:PartnerIdentifier"_s, ShipperID);
    identifier.setAttribute(u"Agency"_s, u"Other"_s);
    m_requiredTexts.emplace_back(identifier, kShipperIDMeaning);
}

void TAgXML::requireSkeleton(const char* operation) const {
    // DoAgXML sets m_properties and LoadXML clears it, so a report read from a file does not count
    // as one to add to.
    if (m_properties.isNull())
        throw store::Error(
            u"%1 needs the report that DoAgXML builds."_s.arg(QLatin1StringView(operation)));
}

QString TAgXML::fileNameOf(const QString& XMLName) const {
    // No separator is put in, so m_userFolder must already end with one to name a folder.
    return m_userFolder + XMLName + u".xml"_s;
}

QByteArray TAgXML::skeletonText(const QString& path) const {
    if (m_properties.isNull())
        throw store::Error(
            u"The AgXML file \"%1\" is not written: there is no report to write."_s.arg(path));
    // A state's intake refuses a report with an empty name or identifier.
    for (const auto& [element, meaning] : m_requiredTexts) {
        if (element.text().trimmed().isEmpty())
            throw store::Error(
                u"The AgXML file \"%1\" is not written: %2 is empty."_s.arg(path, meaning));
    }
    if (!m_fees.isNull())
        return indentedXmlText(m_document);
    // Written into a copy, so that fees added later are not preceded by it.
    QDomDocument copy = m_document.cloneNode(true).toDocument();
    // The elements are looked up again in the copy, because m_properties belongs to the original
    // document.
    const QDomElement body = childNamed(copy.documentElement(), u"ns1:FertilizerTonnageReportBody");
    appendFeeTo(insertFees(childNamed(body, u"ns1:FertilizerTonnageReportProperties")),
                u"Tonnage Tax"_s, u"0"_s, u"USD"_s);
    return indentedXmlText(copy);
}

void TAgXML::SaveXML(const QString& XMLName) const {
    const QString path = fileNameOf(XMLName);
    // m_detailText is only read here, so the report can take more details and be saved again.
    // Details that a stream has written out are no longer in it.
    const QByteArray text =
        splitAtEmptyElement(skeletonText(path), kDetailsName).joined(m_detailText);

    // A file the state's intake would refuse is not written.
    const std::vector<SchemaProblem> problems = SchemaProblemsOf(text, {}, 1);
    if (!problems.empty())
        throw store::Error(
            u"The AgXML file \"%1\" is not written: %2"_s.arg(path, problems.front().text()));

    store::files::replaceFile(path, text);
}

void TAgXML::BeginXML(const QString& XMLName) {
    if (m_stream)
        throw store::Error(u"BeginXML writes a report only once; EndXML ends it."_s);
    const QString path = fileNameOf(XMLName);
    XmlTextSplit document = splitAtEmptyElement(skeletonText(path), kDetailsName);
    // The stream stays local until its head is written, so a failure before that leaves m_stream
    // null. Details gathered before this call remain in m_detailText and go out with the first
    // piece.
    auto stream = std::make_unique<Stream>(path);
    stream->write(document.head);
    stream->document = std::move(document);
    m_stream = std::move(stream);
}

void TAgXML::writeDetails(Stream& stream) {
    if (m_detailText.isEmpty())
        return;
    // The head stops inside the tag of the details element, which is completed for children only
    // when the first piece arrives.
    if (!stream.anyDetail)
        stream.write(stream.document.beforeChildren());
    stream.anyDetail = true;
    stream.write(m_detailText);
    m_detailText.resize(0); // keeps its room for the next piece
}

void TAgXML::EndXML() {
    if (!m_stream)
        throw store::Error(u"EndXML ends the report that BeginXML begins."_s);
    // Whatever fails, the stream ends here and leaves no file.
    const std::unique_ptr<Stream> stream = std::move(m_stream);
    // The order is that of the document: the last piece, the end of the details element, then the
    // rest of the skeleton. Without a detail, "/>" closes the tag the head left open.
    writeDetails(*stream);
    stream->write(stream->anyDetail ? stream->document.afterChildren() : QByteArrayLiteral("/>"));
    stream->write(stream->document.tail);
    // The check can judge the document only when its last bytes are in. The commit comes after it,
    // so a refused report does not replace the file at the path.
    const std::vector<SchemaProblem> problems = stream->check.finish();
    if (!problems.empty())
        throw store::Error(u"The AgXML file \"%1\" is not written: %2"_s.arg(
            stream->path, problems.front().text()));
    stream->file.commit(stream->path);
}
