#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// The check of an AgXML tonnage report against the program's own schema of that document
// (FertilizerTonnageReport.xsd, built into the program and installed with the reference data).

struct SchemaProblem {
    int line = 0;    // in the document, counted from 1; 0 where the parser gave none
    QString element; // the element's name without its prefix; empty where none is named
    QString message; // what the rule asks, with element names without their namespace

    // "line 12, element ReportingYear: ..." as far as line and element are known.
    QString text() const;
};

// The schema's text.
QByteArray TonnageReportSchema();

// The problems of the document's text against the schema, in document order; empty when it is
// valid. A document that is not well-formed XML, or declares a document type, has one problem
// saying so. At most maxProblems are given. The document is read as a stream, so a large one
// takes little memory. schema: the text of an XSD, the program's own when empty.
std::vector<SchemaProblem> SchemaProblemsOf(const QByteArray& document,
                                            const QByteArray& schema = {},
                                            std::size_t maxProblems = 100);

// The same for a file, read in pieces. Throws store::Error naming the file when it is missing,
// unreadable or larger than the largest AgXML file the program reads.
std::vector<SchemaProblem> SchemaProblemsOfFile(const QString& path, const QByteArray& schema = {},
                                                std::size_t maxProblems = 100);

// The same for a document whose text arrives in pieces as it is written, checked on a thread of
// its own while the writer goes on, so that a large document is never held whole: at most a few
// pieces wait for the check. finish() gives the problems once the last piece is in; dropped
// before, the check stops.
class SchemaStreamCheck {
public:
    explicit SchemaStreamCheck(std::size_t maxProblems = 100);
    ~SchemaStreamCheck();
    SchemaStreamCheck(const SchemaStreamCheck&) = delete;
    SchemaStreamCheck& operator=(const SchemaStreamCheck&) = delete;

    // The next piece of the text; waits while the check is far behind. Pieces after the check
    // has found its most problems are passed over.
    void add(QByteArrayView piece);
    // The document ends: its problems, as SchemaProblemsOf() gives them. Throws store::Error
    // as SchemaProblemsOf() does.
    std::vector<SchemaProblem> finish();

private:
    struct Pieces;
    std::unique_ptr<Pieces> m_pieces;
};
