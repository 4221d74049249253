/*
 * Fills a table of libpq's functions, each looked up by name in the library opened at run time.
 * The first call of libPq() runs load(), and later calls give the same table. A library that does
 * not open, or lacks one of the functions, ends load() with store::Error, so a half-filled table
 * is never given out.
 */
#include "store/LibPq.h"

#include "store/LoadedLibrary.h"

namespace store::pg {
namespace {

LibPq load() {
    // The pointers outlive this local object: a QLibrary does not unload its library when
    // destroyed.
    LoadedLibrary library(QStringLiteral("pq"), 5,
                          QStringLiteral("The PostgreSQL client library libpq"));
    LibPq api{};
    // The compiler does not check that a name fits its field, whose type is simply cast to.
    library.resolve(api.conninfoParse, "PQconninfoParse");
    library.resolve(api.conninfoFree, "PQconninfoFree");
    library.resolve(api.freemem, "PQfreemem");
    library.resolve(api.connectdb, "PQconnectdb");
    library.resolve(api.status, "PQstatus");
    library.resolve(api.errorMessage, "PQerrorMessage");
    library.resolve(api.finish, "PQfinish");
    library.resolve(api.setClientEncoding, "PQsetClientEncoding");
    library.resolve(api.setNoticeProcessor, "PQsetNoticeProcessor");
    library.resolve(api.execParams, "PQexecParams");
    library.resolve(api.prepare, "PQprepare");
    library.resolve(api.execPrepared, "PQexecPrepared");
    library.resolve(api.resultStatus, "PQresultStatus");
    library.resolve(api.resultErrorMessage, "PQresultErrorMessage");
    library.resolve(api.resultErrorField, "PQresultErrorField");
    library.resolve(api.clear, "PQclear");
    library.resolve(api.ntuples, "PQntuples");
    library.resolve(api.getisnull, "PQgetisnull");
    library.resolve(api.getvalue, "PQgetvalue");
    library.resolve(api.getlength, "PQgetlength");
    library.resolve(api.escapeIdentifier, "PQescapeIdentifier");
    return api;
}

} // namespace

const LibPq& libPq() {
    static const LibPq api = load(); // loaded again on the next call when loading threw
    return api;
}

} // namespace store::pg
