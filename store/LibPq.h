#pragma once

#include <libpq-fe.h>

// libpq, loaded at the first use of a database rather than at every start: it brings some
// twenty libraries (TLS, Kerberos, LDAP) that a program whose tables are files never needs.
namespace store::pg {

struct LibPq {
    decltype(&::PQconninfoParse) conninfoParse;
    decltype(&::PQconninfoFree) conninfoFree;
    decltype(&::PQfreemem) freemem;
    decltype(&::PQconnectdb) connectdb;
    decltype(&::PQstatus) status;
    decltype(&::PQerrorMessage) errorMessage;
    decltype(&::PQfinish) finish;
    decltype(&::PQsetClientEncoding) setClientEncoding;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&::PQexecParams) execParams;
    decltype(&::PQprepare) prepare;
    decltype(&::PQexecPrepared) execPrepared;
    decltype(&::PQresultStatus) resultStatus;
    decltype(&::PQresultErrorMessage) resultErrorMessage;
    decltype(&::PQresultErrorField) resultErrorField;
    decltype(&::PQclear) clear;
    decltype(&::PQntuples) ntuples;
    decltype(&::PQgetisnull) getisnull;
    decltype(&::PQgetvalue) getvalue;
    decltype(&::PQgetlength) getlength;
    decltype(&::PQescapeIdentifier) escapeIdentifier;
};

// The library's functions; throws store::Error when it is not installed.
const LibPq& libPq();

} // namespace store::pg
