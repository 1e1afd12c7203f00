#include "exchange/LibPq.h"

#include "exchange/PostgresError.h"

#include <QLibrary>
#include <QStringList>

#include <type_traits>

namespace {

PostgresError Unloadable(const QString& reason)
{
    return PostgresError(QStringLiteral("PostgreSQL's client library (libpq) could not be loaded: %1").arg(reason));
}

LibPq Load()
{
    // A name without a folder: the system's loader looks only where it
    // looks for any library.
#ifdef Q_OS_WIN
    QLibrary library(QStringLiteral("libpq"));
#else
    QLibrary library(QStringLiteral("pq"), 5);
#endif
    if (!library.load()) throw Unloadable(library.errorString());
    // Never unloaded: the functions stay valid until the process ends.
    LibPq pq;
    QStringList missing;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function) missing << QLatin1String(name);
    };
    find(pq.PQcancel, "PQcancel");
    find(pq.PQclear, "PQclear");
    find(pq.PQconnectdbParams, "PQconnectdbParams");
    find(pq.PQconnectionNeedsPassword, "PQconnectionNeedsPassword");
    find(pq.PQconsumeInput, "PQconsumeInput");
    find(pq.PQerrorMessage, "PQerrorMessage");
    find(pq.PQexec, "PQexec");
    find(pq.PQfinish, "PQfinish");
    find(pq.PQfreeCancel, "PQfreeCancel");
    find(pq.PQfreemem, "PQfreemem");
    find(pq.PQgetCancel, "PQgetCancel");
    find(pq.PQgetCopyData, "PQgetCopyData");
    find(pq.PQgetlength, "PQgetlength");
    find(pq.PQgetResult, "PQgetResult");
    find(pq.PQgetvalue, "PQgetvalue");
    find(pq.PQhost, "PQhost");
    find(pq.PQlibVersion, "PQlibVersion");
    find(pq.PQnfields, "PQnfields");
    find(pq.PQnotifies, "PQnotifies");
    find(pq.PQntuples, "PQntuples");
    find(pq.PQputCopyData, "PQputCopyData");
    find(pq.PQputCopyEnd, "PQputCopyEnd");
    find(pq.PQresultErrorField, "PQresultErrorField");
    find(pq.PQresultErrorMessage, "PQresultErrorMessage");
    find(pq.PQresultStatus, "PQresultStatus");
    find(pq.PQsendQueryParams, "PQsendQueryParams");
    find(pq.PQsetNoticeProcessor, "PQsetNoticeProcessor");
    find(pq.PQsocket, "PQsocket");
    find(pq.PQstatus, "PQstatus");
    find(pq.PQuser, "PQuser");
    if (!missing.isEmpty())
        throw Unloadable(QStringLiteral("%1 lacks %2").arg(library.fileName(), missing.join(QStringLiteral(", "))));
    return pq;
}

}  // namespace

const LibPq& LoadedLibPq()
{
    static const LibPq pq = Load();
    return pq;
}
