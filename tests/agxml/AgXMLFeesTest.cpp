/*
 * Builds tonnage reports with different DoFees calls, saves them and parses the saved file to see
 * which fees it holds. The parameterised cases run their calls between DoAgXML and DoPartners,
 * then flatten the fees to strings, so that one list comparison covers type, amount, currency and
 * order. Two more tests cover the zero Tonnage Tax that a file gets when no fee was added, and
 * amount texts that DoFees refuses.
 */
#include "tests/agxml/ReportFixture.h"

namespace {

const QString kName = QStringLiteral("GA1516123456");

struct FeeCase {
    const char* name;
    std::function<void(TAgXML&)> addFees;
    QStringList expected; // type|value|currency of each fee, in order
};

class FeesInReport : public ReportFixture, public ::testing::WithParamInterface<FeeCase> {
protected:
    // DoAgXML has to run before the fee calls, because DoFees is refused on a report that was not
    // started. The properties come from the file on disk, so they show what SaveXML wrote and not
    // only what the object holds.
    QDomElement savedProperties(const std::function<void(TAgXML&)>& addFees) {
        TAgXML report(userFolder());
        setReportValues(report);
        report.DoAgXML();
        addFees(report);
        report.DoPartners();
        setDetail(report, kMixedDetail);
        report.Details();
        report.SaveXML(kName);
        return elementAt(
            savedDocument(kName).documentElement(),
            {"ns1:FertilizerTonnageReportBody", "ns1:FertilizerTonnageReportProperties"});
    }

    // Visits every child of ns1:Fees, whatever its tag, so a stray element fails the tag check
    // instead of being skipped. A properties element without fees gives an empty list.
    static QStringList feesIn(const QDomElement& properties) {
        QStringList fees;
        const QDomElement all = elementAt(properties, {"ns1:Fees"});
        for (QDomElement fee = all.firstChildElement(); !fee.isNull();
             fee = fee.nextSiblingElement()) {
            EXPECT_EQ(fee.tagName(), QStringLiteral("ns1:Fee"));
            EXPECT_EQ(childNames(elementAt(fee, {"ns1:MonetaryAmount"})),
                      (QStringList{"ns1:MonetaryValue", "ns1:CurrencyCode"}));
            fees.append(textAt(fee, {"ns1:FeeType"}) + u'|' +
                        textAt(fee, {"ns1:MonetaryAmount", "ns1:MonetaryValue"}) + u'|' +
                        textAt(fee, {"ns1:MonetaryAmount", "ns1:CurrencyCode"}));
        }
        return fees;
    }
};

TEST_P(FeesInReport, GoIntoOneFeesElementAfterTheSubmissionTime) {
    const QDomElement properties = savedProperties(GetParam().addFees);
    // The list is compared whole, so a second ns1:Fees element or a changed order fails here.
    EXPECT_EQ(
        childNames(properties),
        (QStringList{"ns1:ReportingYear", "ns1:ReportingPeriod", "ns1:SubmissionDateTime",
                     "ns1:Fees", "ns1:FertilizerMaterialReportingType", "ns1:PaymentMethodCode"}));
    EXPECT_EQ(feesIn(properties), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FeesInReport,
    ::testing::Values(FeeCase{"NoFeeGivesATonnageTaxOfZero", [](TAgXML&) {}, {"Tonnage Tax|0|USD"}},
                      FeeCase{
                          "ThreeFeesInCallOrder",
                          [](TAgXML& r) {
                              r.DoFees(QStringLiteral("Tonnage Tax"), 12.5, QStringLiteral("USD"));
                              // As a double, 0.1 + 0.2 is slightly more than 0.3, yet the file
                              // must say 0.3. The empty currency becomes USD.
                              r.DoFees(QStringLiteral("Inspection Fee"), 0.1 + 0.2, QString());
                              // An amount given as text keeps its digits: 1.10 stays 1.10, where a
                              // double would lose the last zero.
                              r.DoFees(QStringLiteral("Lime Fee"), QStringLiteral("1.10"),
                                       QStringLiteral("CAD"));
                          },
                          {"Tonnage Tax|12.5|USD", "Inspection Fee|0.3|USD", "Lime Fee|1.10|CAD"}},
                      FeeCase{"NothingToPayIsZero",
                              [](TAgXML& r) {
                                  r.DoFees(QStringLiteral("Tonnage Tax"), 0.0,
                                           QStringLiteral("USD"));
                                  // A negative amount is written as 0, not as a credit of 3.25.
                                  r.DoFees(QStringLiteral("Nitrogen Fee"), -3.25, QString());
                                  r.DoFees(QStringLiteral("Phosphate Fee"), QStringLiteral("0.00"),
                                           QStringLiteral("USD"));
                              },
                              {"Tonnage Tax|0|USD", "Nitrogen Fee|0|USD", "Phosphate Fee|0|USD"}}),
    [](const ::testing::TestParamInfo<FeeCase>& p) { return std::string(p.param.name); });

TEST_F(FeesInReport, TheTonnageTaxOfZeroIsOnlyInTheFile) {
    TAgXML report(userFolder());
    setReportValues(report);
    report.DoAgXML();
    report.DoPartners();
    report.SaveXML(kName);
    // The first save wrote a file with the default zero tax. If that default had also entered the
    // report in memory, the second file would list it before the Inspection Fee.
    report.DoFees(QStringLiteral("Inspection Fee"), 2.0, QStringLiteral("USD"));
    report.SaveXML(kName);
    const QDomElement properties =
        elementAt(savedDocument(kName).documentElement(),
                  {"ns1:FertilizerTonnageReportBody", "ns1:FertilizerTonnageReportProperties"});
    EXPECT_EQ(feesIn(properties), QStringList{"Inspection Fee|2|USD"});
}

TEST_F(FeesInReport, AnAmountTextMustBeADecimalNumber) {
    // The text 1e3 is a number to most parsers, but exponents are refused here, as are a decimal
    // comma, a currency sign and empty text. Each round needs a new report because DoAgXML may run
    // only once on one object.
    for (const char* amount : {"12,50", "twelve", "", "1e3", "$4"}) {
        TAgXML report(userFolder());
        setReportValues(report);
        report.DoAgXML();
        EXPECT_EQ(errorOf([&] {
                      report.DoFees(QStringLiteral("Tonnage Tax"), QString::fromLatin1(amount),
                                    QStringLiteral("USD"));
                  }),
                  QStringLiteral("The fee amount \"%1\" is not a number.")
                      .arg(QLatin1StringView(amount)));
    }
}

} // namespace
