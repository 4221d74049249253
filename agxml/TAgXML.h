#pragma once

#include "agxml/XmlFile.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <memory>
#include <utility>
#include <vector>

// An AgXML fertilizer tonnage report document (Chem eStandards 5.3, elements prefixed
// "ns1"). One instance serves one export or one import.
//
// Writing: set the report values; DoAgXML once; DoFees for each fee; DoPartners once; for
// every product line set the detail values and call Details; SaveXML. A report of many
// product lines is written as a stream instead: BeginXML after DoPartners, then Details for
// every line, each written out as it is made, and EndXML.
// Reading: LoadXML; then while !EndOfDetail(): DoDetail, use the detail values, NextDetail.
//
// Every failure throws store::Error with a message for the user; a file's failure names the
// file and, for a report the reader cannot use, the element it lacks.
class TAgXML {
public:
    // userFolder: the dealer's data folder, ending with a separator; SaveXML writes there.
    explicit TAgXML(QString userFolder);
    ~TAgXML();
    TAgXML(const TAgXML&) = delete;
    TAgXML& operator=(const TAgXML&) = delete;

    // Report values.
    QString DocumentIdentifier;
    QString DateTime;
    QString ShipperID;
    QString FromName;
    QString ToName;
    QString ToState;
    QString Period;
    QString FertYear;
    QString ReportingYear;
    QString FromYearMonth;
    QString ThruYearMonth;
    QString SubmissionDateTime;

    // Detail values: one product line.
    QString FertCode;
    QString FertName;
    QString N, P, K;
    QString Ca, Mg, S, Cl, B, Cu, Fe, Mn, Zn, Mo;
    QString Container;
    QString Farm;
    QString NonFarm;
    QString Lime;
    QString County;

    // The detail value of an element of a detail, by the element's name without its prefix
    // ("FertCode", "N", "Ca", "Container", "County"); null for a name that is none of them.
    static QString TAgXML::*DetailValue(QStringView element);

    // Read from a document: the identifier its header gives (which DocumentIdentifier, composed
    // as it is read, replaces), and the sender's own identifier (the header's sender, else the
    // report's reporter), whatever agency it names. Never written.
    QString HeaderIdentifier;
    QString FromID;
    // Kept for callers; never written to or read from a document.
    QString FromAddress, FromCity, FromState, FromZip, FromeMail;
    QString ToAddress, ToPOBox, ToCity, ToZip, ToCountry, ToeMail;
    QString FeeType, MonetaryAmount, CurrencyCode;

    // Writing.
    void DoAgXML();
    // Adds one fee. An amount of 0 or less is written as 0; an empty currency as "USD".
    void DoFees(const QString& FeeName, double Value, const QString& Currency);
    // The amount as text, written as handed; it must read as a number ("12.50").
    void DoFees(const QString& FeeName, const QString& Value, const QString& Currency);
    void DoPartners();
    void Details();
    // Writes <user folder><XMLName>.xml, replacing an existing file. A document without a
    // fee gets a "Tonnage Tax" of 0 USD in the file, since a report must carry one fee. The
    // document is checked against the program's schema first (SchemaCheck.h): one that fails
    // is not written, and the error names the element and the rule.
    void SaveXML(const QString& XMLName) const;
    QString fileNameOf(const QString& XMLName) const;
    // The same file, written as a stream: BeginXML writes the document up to its details into
    // a new file in the user folder (the report values and fees are those set by then), every
    // Details() that follows adds its detail to it (a megabyte at a time), keeping none, and
    // EndXML writes the rest and replaces <user folder><XMLName>.xml with it once the text,
    // checked against the schema on a thread of its own as it is written, is valid. The file is
    // byte for byte the one SaveXML writes of the same calls. Failing, or dropped before EndXML
    // returns, it leaves the old file as it was and no new one.
    void BeginXML(const QString& XMLName);
    void EndXML();

    // Reading.
    void LoadXML(const QString& XMLName); // the full file name
    bool EndOfDetail() const;
    void DoDetail();
    void NextDetail();
    // Throws store::Error naming the detail (counted from 1) and the element when the details
    // list of the loaded document holds an element other than a detail, or a detail up to the
    // end of the walk lacks one of its product code, N, P, K, container, county and fertilizer
    // type, or its grade analysis or nutrient list holds another element. The import calls it
    // before it reads a detail, so that nothing is read from a detail the walk would not keep.
    void CheckDetails() const;
    // Quantities a report may carry but the program does not write.
    const QString& Peat() const { return m_peat; }
    const QString& SoilAmendments() const { return m_soilAmendments; }

private:
    struct ReportValues;

    void appendPartner(QDomElement parent, const QString& name, const QString& nameMeaning);
    void appendFee(const QString& feeName, const QString& amount, const QString& currency);
    void requireSkeleton(const char* operation) const;
    // The document's text with its details list empty, as it is written, checked for the
    // texts a report must not leave empty; path names the file in the errors.
    QByteArray skeletonText(const QString& path) const;
    struct Stream;
    void writeDetails(Stream& stream);
    ReportValues readReport(const QDomDocument& document, const QString& fileName) const;
    void readUses(const QDomElement& fertilizerType);

    QString m_userFolder;
    QDomDocument m_document;
    QDomElement m_properties;
    QDomElement m_fees;
    QDomElement m_partners;
    QDomElement m_details;
    // The text of the details made and not yet written out.
    QByteArray m_detailText;
    std::unique_ptr<Stream> m_stream; // while a stream is written
    // Elements whose text a valid report must not leave empty, with what they hold.
    std::vector<std::pair<QDomElement, QString>> m_requiredTexts;

    // Reading: the document's details are read one at a time as the walk reaches them.
    XmlReport m_read;
    std::unique_ptr<XmlListWalk> m_walk;
    QDomDocument m_detailDocument;
    QDomElement m_detail; // the current detail while reading
    QString m_peat;
    QString m_soilAmendments;
};
