#pragma once

#include <QString>

#include <string>

// A failure on the way to or at the server: one line for the user, with
// libpq's or the server's reason, the connection named with its password
// masked. The server has rolled back whatever the failed work had begun.
struct PostgresError {
    QString message;
    std::string sqlState = {};  // the server's code for the error, if it sent one
};
