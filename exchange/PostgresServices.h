#pragma once

#include <QStringList>

// The names of the services that libpq's service files define: the
// user's (PGSERVICEFILE, else ~/.pg_service.conf), then the system's
// (pg_service.conf in PGSYSCONFDIR, else in libpq's own folder), each
// once, in the order the files give them. Files that are not there count
// as empty.
QStringList PostgresServiceNames();
