/*
 * Fills, reads and compares the values of an agricultural XML report for the tests around it.
 * Twenty detail values pass between the report's public members and plain value structs through
 * one list of member pointers, so copying and printing share a single order. The fixture part sets
 * fixed report values, drives the report calls in their required order, and reads saved files back
 * as raw bytes or as a parsed document. Helpers for XML paths give a marker or a null element for
 * what is absent, which lets a test compare results without checking for null first.
 */
#include "tests/agxml/ReportFixture.h"

#include "store/Error.h"

#include <QFile>
#include <array>
#include <utility>

namespace {

// The detail values of the class and of DetailValues, side by side.
template <typename Report> auto detailFields(Report& report) {
    // The order here must match kDetailNames, since PrintTo pairs the two by index. For a const
    // report the pointers are to const strings, so the same template serves both as source and as
    // target. They point into the argument and hold no copy, so it must outlive the array.
    return std::array{&report.FertCode, &report.FertName, &report.N,    &report.P,
                      &report.K,        &report.Ca,       &report.Mg,   &report.S,
                      &report.Cl,       &report.B,        &report.Cu,   &report.Fe,
                      &report.Mn,       &report.Zn,       &report.Mo,   &report.Container,
                      &report.Farm,     &report.NonFarm,  &report.Lime, &report.County};
}

// Twenty labels, one for each pointer of detailFields and in the same order; a new detail value
// needs an entry in both lists.
constexpr std::array kDetailNames{"FertCode", "FertName",  "N",    "P",       "K",    "Ca",    "Mg",
                                  "S",        "Cl",        "B",    "Cu",      "Fe",   "Mn",    "Zn",
                                  "Mo",       "Container", "Farm", "NonFarm", "Lime", "County"};

} // namespace

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, giving
// {FertCode="000", FertName="10-10-10", ...} for kMixedDetail.
void PrintTo(const DetailValues& detail, std::ostream* out) {
    const auto fields = detailFields(detail);
    *out << '{';
    for (std::size_t i = 0; i < fields.size(); ++i)
        *out << (i ? ", " : "") << kDetailNames[i] << "=\"" << fields[i]->toStdString() << '"';
    *out << '}';
}

// The arrays are const but the strings behind the target pointers are not, so the assignment
// writes straight into the report's members.
void setDetail(TAgXML& report, const DetailValues& detail) {
    const auto to = detailFields(report);
    const auto from = detailFields(detail);
    for (std::size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
}

DetailValues detailOf(const TAgXML& report) {
    DetailValues detail;
    const auto to = detailFields(detail);
    const auto from = detailFields(report);
    for (std::size_t i = 0; i < to.size(); ++i)
        *to[i] = *from[i];
    return detail;
}

std::vector<DetailValues> readAllDetails(TAgXML& report) {
    std::vector<DetailValues> details;
    // DoDetail loads the current detail into the report's members, so the copy has to be taken
    // before the next round overwrites them. NextDetail comes last; without it the loop would stay
    // on the same detail.
    while (!report.EndOfDetail()) {
        report.DoDetail();
        details.push_back(detailOf(report));
        report.NextDetail();
    }
    return details;
}

// An exception of another type is not caught here and fails the calling test.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const store::Error& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

QStringList childNames(const QDomElement& element) {
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        names.append(child.tagName());
    return names;
}

QDomElement elementAt(const QDomElement& from, const QStringList& path) {
    QDomElement element = from;
    // Names are compared with their prefix. Of several children with one name the first is taken,
    // a missing step yields a null element that stays null through the remaining steps, and an
    // empty path gives the starting element itself.
    for (const QString& name : path) {
        QDomElement child = element.firstChildElement();
        while (!child.isNull() && child.tagName() != name)
            child = child.nextSiblingElement();
        element = child;
    }
    return element;
}

QString textAt(const QDomElement& from, const QStringList& path) {
    const QDomElement element = elementAt(from, path);
    // An element that is present but empty gives "", which keeps it distinct from a missing one.
    return element.isNull() ? QStringLiteral("<absent>") : element.text();
}

// The numbers are text and are compared as text: ".5" and "0.5" would differ, as would "1.50" and
// "1.5". The header's extern declaration gives these constants external linkage, which a const at
// namespace scope would otherwise lack.
const DetailValues kMixedDetail{.FertCode = "000",
                                .FertName = "10-10-10",
                                .N = "10",
                                .P = "10",
                                .K = "10",
                                .Ca = ".5",
                                .Mg = "0",
                                .S = "2.5",
                                .Cl = "0",
                                .B = ".05",
                                .Cu = "0",
                                .Fe = "1.50",
                                .Mn = "0",
                                .Zn = ".25",
                                .Mo = ".010",
                                .Container = "2",
                                .Farm = "2.500",
                                .NonFarm = "0",
                                .Lime = "0",
                                .County = "077"};

const DetailValues kProductDetail{.FertCode = "005",
                                  .FertName = "Lawn & Garden <Premium>",
                                  .N = "29",
                                  .P = "3",
                                  .K = "4",
                                  .Ca = "0",
                                  .Mg = "0",
                                  .S = "0",
                                  .Cl = "0",
                                  .B = "0",
                                  .Cu = "0",
                                  .Fe = "0",
                                  .Mn = "0",
                                  .Zn = "0",
                                  .Mo = "0",
                                  .Container = "1",
                                  .Farm = "0",
                                  .NonFarm = "1.25",
                                  .Lime = "0",
                                  .County = "033"};

void ReportFixture::setReportValues(TAgXML& report) {
    report.DocumentIdentifier = QStringLiteral("AL0316123456");
    report.ShipperID = QStringLiteral("123456");
    report.FromName = QStringLiteral("Florence Farm Supply");
    report.ToName = QStringLiteral("AL Department of Ag");
    report.ReportingYear = QStringLiteral("2015");
    report.FromYearMonth = QStringLiteral("2015-09");
    report.ThruYearMonth = QStringLiteral("2015-09");
    report.SubmissionDateTime = QStringLiteral("2015-10-05T14:30:15.123-05:00");
}

// Details takes no arguments, so each product line must be in the report's members before its
// call. The second fee is 0.1 + 0.2, which as a double is slightly above 0.3 and so exercises the
// rounding of amounts.
void ReportFixture::buildReport(TAgXML& report, const std::vector<DetailValues>& details) {
    setReportValues(report);
    report.DoAgXML();
    report.DoFees(QStringLiteral("Tonnage Tax"), 12.5, QStringLiteral("USD"));
    report.DoFees(QStringLiteral("Inspection Fee"), 0.1 + 0.2, QStringLiteral("USD"));
    report.DoPartners();
    for (const DetailValues& detail : details) {
        setDetail(report, detail);
        report.Details();
    }
}

QByteArray ReportFixture::savedText(const QString& name) const {
    QFile file(userFolder() + name + QStringLiteral(".xml"));
    // A file that cannot be opened gives empty text, which savedDocument then reports as a parse
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QDomDocument ReportFixture::savedDocument(const QString& name) const {
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // With namespace processing off, tagName keeps the prefix that elementAt and childNames work
    // with. ADD_FAILURE records the failure and goes on, because a fatal assertion cannot be used
    // in a function that returns a value.
    if (!document.setContent(savedText(name), false, &error, &line, &column))
        ADD_FAILURE() << "saved report does not parse: " << error.toStdString() << " at " << line
                      << ':' << column;
    return document;
}

QString ReportFixture::writeFile(const QString& name, const QByteArray& text) const {
    const QString path = userFolder() + name;
    QFile file(path);
    // The name includes its extension here, unlike in savedText. A short write counts as a failure
    // too.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray ReportFixture::dataText(const QString& name) const {
    QFile file(dataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << dataFile(name).toStdString();
    return file.readAll();
}
