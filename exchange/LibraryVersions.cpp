/*
 * Lists the libraries' versions for display, turning a failure to load libpq into text in its
 * entry.
 */
#include "exchange/LibraryVersions.h"

#include "exchange/LibPq.h"
#include "exchange/PostgresError.h"

#include <rapidjson/rapidjson.h>
#include <sqlite3.h>

namespace {
// libpq numbers its versions major * 10000 + minor from 10 on.
QString LibPqVersion()
{
    try {
        const int version = LoadedLibPq().PQlibVersion();
        // 160004 gives "16.4": 160004 / 10000 is 16, the remainder 4.
        return QStringLiteral("%1.%2").arg(version / 10000).arg(version % 10000);
    } catch (const PostgresError& error) {
        return error.message();
    }
}
}  // namespace

std::vector<LibraryVersion> ExchangeLibraryVersions()
{
    // RapidJSON's version is fixed at compile time; SQLite and libpq are asked at run time.
    return {
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion())},
        {QStringLiteral("RapidJSON"), QStringLiteral(RAPIDJSON_VERSION_STRING)},
        {QStringLiteral("libpq"), LibPqVersion()},
    };
}
