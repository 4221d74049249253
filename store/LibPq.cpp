#include "store/LibPq.h"

#include "store/Error.h"

#include <QLibrary>
#include <type_traits>

namespace store::pg {
namespace {

LibPq load() {
    QLibrary library(QStringLiteral("pq"), 5); // stays loaded: nothing unloads it
    if (!library.load())
        throw Error(QStringLiteral("The PostgreSQL client library libpq is not installed (%1)")
                        .arg(library.errorString()));
    LibPq api{};
    const auto resolve = [&library](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function)
            throw Error(QStringLiteral("The PostgreSQL client library libpq lacks %1")
                            .arg(QLatin1String(name)));
    };
    resolve(api.conninfoParse, "PQconninfoParse");
    resolve(api.conninfoFree, "PQconninfoFree");
    resolve(api.freemem, "PQfreemem");
    resolve(api.connectdb, "PQconnectdb");
    resolve(api.status, "PQstatus");
    resolve(api.errorMessage, "PQerrorMessage");
    resolve(api.finish, "PQfinish");
    resolve(api.setClientEncoding, "PQsetClientEncoding");
    resolve(api.setNoticeProcessor, "PQsetNoticeProcessor");
    resolve(api.execParams, "PQexecParams");
    resolve(api.prepare, "PQprepare");
    resolve(api.execPrepared, "PQexecPrepared");
    resolve(api.resultStatus, "PQresultStatus");
    resolve(api.resultErrorMessage, "PQresultErrorMessage");
    resolve(api.resultErrorField, "PQresultErrorField");
    resolve(api.clear, "PQclear");
    resolve(api.ntuples, "PQntuples");
    resolve(api.getisnull, "PQgetisnull");
    resolve(api.getvalue, "PQgetvalue");
    resolve(api.getlength, "PQgetlength");
    resolve(api.escapeIdentifier, "PQescapeIdentifier");
    return api;
}

} // namespace

const LibPq& libPq() {
    static const LibPq api = load(); // loaded again on the next call when loading threw
    return api;
}

} // namespace store::pg
