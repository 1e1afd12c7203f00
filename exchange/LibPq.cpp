#include "exchange/LibPq.h"

#include "exchange/PostgresError.h"

#include <QLibrary>
#include <QStringList>

#include <type_traits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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
    // Not in the current folder, though, where Windows would look too: a
    // file someone left there must not run inside the tool.
    ::SetDllDirectoryW(L"");
    QLibrary library(QStringLiteral("libpq.dll"));
    // Windows has no libpq of its own: the user must put it where it is found.
    if (!library.load())
        throw Unloadable(QStringLiteral("push, pull and inventories need libpq.dll, beside the program or in a "
                                        "folder on PATH (%1)")
                             .arg(library.errorString()));
#else
    QLibrary library(QStringLiteral("pq"), 5);
    if (!library.load()) throw Unloadable(library.errorString());
#endif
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
    find(pq.PQpass, "PQpass");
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
