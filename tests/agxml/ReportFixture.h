#pragma once

#include "agxml/TAgXML.h"
#include "tests/QtPrinters.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// The detail values of one product line, as set before Details or read by DoDetail.
struct DetailValues {
    QString FertCode, FertName, N, P, K, Ca, Mg, S, Cl, B, Cu, Fe, Mn, Zn, Mo, Container, Farm,
        NonFarm, Lime, County;
    bool operator==(const DetailValues&) const = default;
};
void PrintTo(const DetailValues& detail, std::ostream* out);

// A custom mix with every micro nutrient, and a product whose name needs escaping.
extern const DetailValues kMixedDetail;
extern const DetailValues kProductDetail;

void setDetail(TAgXML& report, const DetailValues& detail);
DetailValues detailOf(const TAgXML& report);
// DoDetail for every detail from the current one to the end.
std::vector<DetailValues> readAllDetails(TAgXML& report);

// The message of the store::Error that the action throws, or "<no error>".
QString errorOf(const std::function<void()>& action);

// Names of an element's children, in order.
QStringList childNames(const QDomElement& element);
// The element reached by following the first child of each qualified name; null when absent.
QDomElement elementAt(const QDomElement& from, const QStringList& path);
// Text of the element at the path, or "<absent>".
QString textAt(const QDomElement& from, const QStringList& path);

// A folder of its own for each test, standing for the dealer's data folder.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString userFolder() const { return folder.path() + u'/'; }
    QString dataFile(const QString& name) const {
        return QStringLiteral(TONVALE_TEST_DATA_DIR "/") + name;
    }
    // Report values as an export of Alabama's March 2016 sales gives them.
    static void setReportValues(TAgXML& report);
    // Report values, DoAgXML, the fees, DoPartners and one Details per product line.
    static void buildReport(TAgXML& report, const std::vector<DetailValues>& details);
    // A saved report's file, parsed, element names kept as written.
    QDomDocument savedDocument(const QString& name) const;
    // The file's text as saved.
    QByteArray savedText(const QString& name) const;
    // A file in the test's folder holding the text.
    QString writeFile(const QString& name, const QByteArray& text) const;
    // A file of the test data folder, read whole.
    QByteArray dataText(const QString& name) const;

    QTemporaryDir folder;
};
