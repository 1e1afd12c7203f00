/*
 * Adds the needed right to a server error, keeping its SQLSTATE for callers.
 */
#include "exchange/PostgresRights.h"

void ThrowWithRight(const PostgresError& error, const char* right)
{
    throw PostgresError{error.message() + QStringLiteral("; this needs %1").arg(QLatin1String(right)),
                        error.sqlState()};
}
