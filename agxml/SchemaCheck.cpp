/*
 * Checks an AgXML document against an XSD with libxml2 and gathers what breaks it, up to a limit.
 * The entry points all end in validate(), and differ in where its reader gets the text: from
 * memory, from a file, or from a queue that another thread fills. Reading to the end drives the
 * validation, while collect() turns the messages of both validator and parser into problems. In
 * the streamed check the writer and the checking thread share one Pieces under its mutex; add()
 * comes first and finish() once at the end, where joining the thread makes the results readable.
 */
#include "agxml/SchemaCheck.h"

#include "agxml/LibXml2.h"
#include "agxml/XmlFile.h"
#include "store/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using agxml::libXml2;

// A deleter for the handles of libxml2: Free is a member of LibXml2, so the release function is
// part of the pointer's type and the deleter holds no state. unique_ptr does not call it for a
// null handle.
template <auto Free> struct Freeing {
    template <typename T> void operator()(T* pointer) const { (libXml2().*Free)(pointer); }
};

using SchemaParser =
    std::unique_ptr<xmlSchemaParserCtxt, Freeing<&agxml::LibXml2::schemaFreeParserCtxt>>;
using Schema = std::unique_ptr<xmlSchema, Freeing<&agxml::LibXml2::schemaFree>>;
using Validator =
    std::unique_ptr<xmlSchemaValidCtxt, Freeing<&agxml::LibXml2::schemaFreeValidCtxt>>;
using Reader = std::unique_ptr<xmlTextReader, Freeing<&agxml::LibXml2::freeTextReader>>;

// The element names of libxml2's messages carry their namespace: "{urn:...}ReportingYear".
QString withoutNamespaces(QString message) {
    // Turns "{urn:x}ReportingYear" into "ReportingYear". The trimming also takes off the line
    // break that ends libxml2's messages.
    static const QRegularExpression qualified(u"\\{[^}]*\\}"_s);
    return message.replace(qualified, QString()).trimmed();
}

// libxml2 begins a message about an element with "Element 'Name': ", which the problem
// names on its own.
const QRegularExpression& elementPrefix() {
    static const QRegularExpression prefix(u"^Element '([^']+)'(, attribute '[^']+')?: "_s);
    return prefix;
}

// Holds at most "most" problems. One read step can raise several errors before the loop asks
// full() again, so add() itself drops what is over the limit.
struct Problems {
    std::vector<SchemaProblem> found;
    std::size_t most = 0;

    void add(int line, QString element, QString message) {
        if (found.size() < most)
            found.push_back({line, std::move(element), std::move(message)});
    }
    bool full() const { return found.size() >= most; }
};

// The error callback for the schema parser, the validator and the thread's handler; into must
// point to a Problems that outlives the registration.
void collect(void* into, xmlErrorPtr error) {
    if (!error || error->level == XML_ERR_WARNING)
        return;
    QString message = withoutNamespaces(QString::fromUtf8(error->message));
    QString element;
    const QRegularExpressionMatch named = elementPrefix().match(message);
    if (named.hasMatch()) {
        element = named.captured(1);
        // "Element 'A', attribute 'b': Wrong." gives the element A and the message "attribute 'b':
        // Wrong."; mid(2) cuts the leading comma and blank. Without an attribute only the prefix
        // is cut.
        message = named.captured(2).isEmpty()
                      ? message.mid(named.capturedLength())
                      : named.captured(2).mid(2) + u": "_s + message.mid(named.capturedLength());
    }
    // A message without the usual prefix may still carry the node it is about. The node's type is
    // tested first, since only an element's name belongs in this field.
    if (element.isEmpty() && error->node &&
        static_cast<xmlNodePtr>(error->node)->type == XML_ELEMENT_NODE)
        element = QString::fromUtf8(
            reinterpret_cast<const char*>(static_cast<xmlNodePtr>(error->node)->name));
    static_cast<Problems*>(into)->add(error->line, element, message);
}

// Sends the parser errors of this thread to collect() while it lives.
class ThreadErrorHandler {
public:
    // The handler belongs to the calling thread, so the object has to be made and destroyed on the
    // thread that reads. It must also end before the problems it points to.
    explicit ThreadErrorHandler(Problems* problems) {
        libXml2().setStructuredErrorFunc(problems, collect);
    }
    ~ThreadErrorHandler() { libXml2().setStructuredErrorFunc(nullptr, nullptr); }
    ThreadErrorHandler(const ThreadErrorHandler&) = delete;
    ThreadErrorHandler& operator=(const ThreadErrorHandler&) = delete;
};

Schema parsedSchema(const QByteArray& text) {
    SchemaParser parser(libXml2().schemaNewMemParserCtxt(text.constData(), int(text.size())));
    if (!parser)
        throw store::Error(u"The AgXML schema cannot be read."_s);
    // Only the first error goes into the exception's text, so one is all that is kept.
    Problems problems{{}, 1};
    libXml2().schemaSetParserStructuredErrors(parser.get(), collect, &problems);
    Schema schema(libXml2().schemaParse(parser.get()));
    if (!schema)
        throw store::Error(u"The AgXML schema is not a valid XSD: %1"_s.arg(
            problems.found.empty() ? QString() : problems.found.front().text()));
    return schema;
}

// Reads the document through the reader that open() makes to its end, validating as it goes.
template <typename Open>
std::vector<SchemaProblem> validate(Open open, const QByteArray& schemaText,
                                    std::size_t maxProblems) {
    libXml2().initParser();
    // An empty schema stands for the program's own one, which is how the default argument and the
    // streamed check ask for it.
    const Schema schema = parsedSchema(schemaText.isEmpty() ? TonnageReportSchema() : schemaText);
    const Validator validator(libXml2().schemaNewValidCtxt(schema.get()));
    // Freed first: the reader unplugs itself from the validator.
    const Reader reader(open());
    if (!reader)
        throw store::Error(u"The AgXML document cannot be read."_s);
    // A limit of 0 would make full() true before the first read and drop every problem, and the
    // empty result would pass for a valid document.
    Problems problems{{}, std::max<std::size_t>(maxProblems, 1)};
    // The validator has to be plugged in before the first read, because libxml2 refuses it once
    // reading has begun. A null validator is caught here too.
    if (!validator || libXml2().textReaderSchemaValidateCtxt(reader.get(), validator.get(), 0) != 0)
        throw store::Error(u"The AgXML schema cannot be used."_s);
    libXml2().schemaSetValidStructuredErrors(validator.get(), collect, &problems);
    // The parser's own errors go to the thread's handler (the reader's handler crashes
    // libxml2 2.9 while a schema is plugged in).
    const ThreadErrorHandler parserErrors(&problems);

    int status = 0;
    // textReaderRead() gives 1 for a node, 0 at the end and a negative number on failure. Leaving
    // the loop because the list is full keeps status at 1, so neither check below applies.
    while (!problems.full() && (status = libXml2().textReaderRead(reader.get())) == 1) {
        // A document type may declare entities; a report has none.
        if (libXml2().textReaderNodeType(reader.get()) == XML_READER_TYPE_DOCUMENT_TYPE) {
            problems.add(libXml2().textReaderGetParserLineNumber(reader.get()), QString(),
                         u"The document declares a document type, which a tonnage report "
                         "does not."_s);
            break;
        }
    }
    // A failure that reached no handler still has to give a problem, since an empty list means a
    // valid document.
    if (status < 0 && problems.found.empty())
        problems.add(libXml2().textReaderGetParserLineNumber(reader.get()), QString(),
                     u"The document is not well-formed XML."_s);
    if (status == 0 && problems.found.empty() && libXml2().textReaderIsValid(reader.get()) != 1)
        problems.add(0, QString(), u"The document is not a valid tonnage report."_s);
    return std::move(problems.found);
}

// No network access while reading, and no warnings, which collect() would drop anyway.
constexpr int kReaderOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING;

// QFile's results fit what libxml2 expects of a read callback: the count of bytes, 0 at the end,
// -1 on failure.
int readFile(void* file, char* buffer, int length) {
    return int(static_cast<QFile*>(file)->read(buffer, length));
}

} // namespace

QString SchemaProblem::text() const {
    QStringList where;
    if (line > 0)
        where.append(u"line %1"_s.arg(line));
    if (!element.isEmpty())
        where.append(u"element %1"_s.arg(element));
    // With neither line nor element known the message stands alone, without a colon before it.
    return where.isEmpty() ? message : where.join(u", "_s) + u": "_s + message;
}

QByteArray TonnageReportSchema() {
    QFile file(u":/agxml/FertilizerTonnageReport.xsd"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(u"The AgXML schema is missing from the program."_s);
    return file.readAll();
}

std::vector<SchemaProblem> SchemaProblemsOf(const QByteArray& document, const QByteArray& schema,
                                            std::size_t maxProblems) {
    return validate(
        [&] {
            // The reader works on the caller's bytes; they stay valid because it is freed before
            // validate() returns.
            return libXml2().readerForMemory(document.constData(), int(document.size()), nullptr,
                                             nullptr, kReaderOptions);
        },
        schema, maxProblems);
}

std::vector<SchemaProblem> SchemaProblemsOfFile(const QString& path, const QByteArray& schema,
                                                std::size_t maxProblems) {
    QFile file(path);
    openXmlFile(file);
    return validate(
        [&] {
            // No close callback is given: the file belongs to this function and closes when it
            // goes out of scope, after the reader is gone.
            return libXml2().readerForIO(readFile, nullptr, &file, nullptr, nullptr,
                                         kReaderOptions);
        },
        schema, maxProblems);
}

// The pieces handed over to the check's thread, and what it found.
struct SchemaStreamCheck::Pieces {
    // The limit counts pieces, not bytes, so the memory in use also depends on how large the
    // writer makes each piece.
    static constexpr std::size_t mostWaiting = 8;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> waiting;
    QByteArray reading; // the piece being read
    // This and the piece being read are touched by the check's thread alone, so read() uses them
    // outside the lock.
    qsizetype readAt = 0;
    bool ended = false;   // no piece comes after those waiting
    bool stopped = false; // the check reads no more
    // Written by the check's thread and read by finish() only after the join, so no lock is
    // needed; the same holds for failure.
    std::vector<SchemaProblem> found;
    std::exception_ptr failure;
    std::thread thread;

    // The parser's read: the next bytes, 0 at the end of the text.
    int read(char* buffer, int length) {
        if (readAt == reading.size()) {
            std::unique_lock lock(mutex);
            // Pieces still waiting are delivered even after the end is announced; only an empty
            // queue with ended set finishes the text.
            changed.wait(lock, [this] { return !waiting.empty() || ended; });
            if (waiting.empty())
                return 0;
            reading = std::move(waiting.front());
            waiting.pop_front();
            readAt = 0;
            changed.notify_all();
        }
        // A piece longer than the buffer is handed over in parts: 10000 bytes with a length of
        // 4000 go out as 4000, 4000 and 2000.
        const int count = int(std::min<qsizetype>(length, reading.size() - readAt));
        memcpy(buffer, reading.constData() + readAt, size_t(count));
        readAt += count;
        return count;
    }
    // Wakes a writer blocked in add() on a full queue, which would otherwise wait forever once
    // nobody takes pieces any more.
    void stop() {
        const std::lock_guard lock(mutex);
        stopped = true;
        waiting.clear();
        changed.notify_all();
    }
};

SchemaStreamCheck::SchemaStreamCheck(std::size_t maxProblems)
    : m_pieces(std::make_unique<Pieces>()) {
    libXml2().initParser(); // on the thread that uses the library first
    Pieces* pieces = m_pieces.get();
    pieces->thread = std::thread([pieces, maxProblems] {
        try {
            pieces->found = validate(
                [pieces] {
                    return libXml2().readerForIO(
                        [](void* context, char* buffer, int length) {
                            return static_cast<Pieces*>(context)->read(buffer, length);
                        },
                        nullptr, pieces, nullptr, nullptr, kReaderOptions);
                },
                {}, maxProblems);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // finish() to throw on the caller's thread.
            pieces->failure = std::current_exception();
        }
        pieces->stop();
    });
}

SchemaStreamCheck::~SchemaStreamCheck() {
    {
        const std::lock_guard lock(m_pieces->mutex);
        m_pieces->ended = true;
        m_pieces->changed.notify_all();
    }
    // Announcing the end lets the check run out after the pieces still waiting, and the join keeps
    // Pieces alive until then. After finish() the thread is no longer joinable.
    if (m_pieces->thread.joinable())
        m_pieces->thread.join();
}

void SchemaStreamCheck::add(QByteArrayView piece) {
    // An empty piece in the queue would make read() return 0, which libxml2 takes for the end of
    // the document.
    if (piece.isEmpty())
        return;
    std::unique_lock lock(m_pieces->mutex);
    m_pieces->changed.wait(lock, [this] {
        return m_pieces->stopped || m_pieces->waiting.size() < Pieces::mostWaiting;
    });
    if (!m_pieces->stopped) {
        // The bytes are copied, so the caller may reuse its buffer at once.
        m_pieces->waiting.emplace_back(piece.toByteArray());
        m_pieces->changed.notify_all();
    }
}

std::vector<SchemaProblem> SchemaStreamCheck::finish() {
    {
        const std::lock_guard lock(m_pieces->mutex);
        m_pieces->ended = true;
        m_pieces->changed.notify_all();
    }
    // A second call would join a thread already joined, which throws std::system_error.
    m_pieces->thread.join();
    if (m_pieces->failure)
        std::rethrow_exception(m_pieces->failure);
    return std::move(m_pieces->found);
}
