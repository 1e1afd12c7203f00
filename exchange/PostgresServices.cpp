/*
 * Gathers service names by scanning the user's file and then the system's for bracketed section
 * lines; the settings under them are skipped.
 */
#include "exchange/PostgresServices.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdlib>

namespace {

QString FromEnvironment(const char* name, const QString& otherwise)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? QString::fromLocal8Bit(value) : otherwise;
}

void AddServicesOf(const QString& path, QStringList& names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream lines(&file);
    for (QString line; lines.readLineInto(&line);) {
        const QString text = line.trimmed();
        // "[ shop ]" gives "shop"; the size test passes over a bare "[]".
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')) && text.size() > 2) {
            const QString name = text.mid(1, text.size() - 2).trimmed();
            // A name in both files keeps its first place, the user's.
            if (!names.contains(name)) names << name;
        }
    }
}

}  // namespace

QStringList PostgresServiceNames()
{
    QStringList names;
    // PGSERVICEFILE names a file, PGSYSCONFDIR a folder, hence the file name added below.
    AddServicesOf(FromEnvironment("PGSERVICEFILE", QDir::homePath() + QStringLiteral("/.pg_service.conf")), names);
    // Debian's libpq keeps its system-wide files in postgresql-common's folder.
    AddServicesOf(
        FromEnvironment("PGSYSCONFDIR", QStringLiteral("/etc/postgresql-common")) + QStringLiteral("/pg_service.conf"),
        names);
    return names;
}
