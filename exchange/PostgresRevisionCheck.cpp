/*
 * Words the refusal for a revision that no longer matches and throws it as a PostgresError. It
 * compares nothing itself: the caller has already found the two numbers to differ.
 */
#include "exchange/PostgresRevisionCheck.h"

#include "exchange/PostgresSchema.h"

void RefuseRevision(const PostgresConnection& connection, const QString& name, int64_t revision, int64_t expected)
{
    // Revision 5 where 4 was expected reads "is at revision 5 on the server, not 4".
    const QString at =
        revision == 0
            ? QStringLiteral("%1 is not on the server, not at revision %2: someone removed it since you pulled")
                  .arg(Quoted(name))
                  .arg(expected)
            : QStringLiteral("%1 is at revision %2 on the server, not %3: someone pushed since you pulled")
                  .arg(Quoted(name))
                  .arg(revision)
                  .arg(expected);
    throw PostgresError{QStringLiteral("%1: %2").arg(connection.Name(), at)};
}
