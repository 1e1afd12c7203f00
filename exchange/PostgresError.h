#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <utility>

// A failure on the way to or at the server: what() is one line for the
// user, with libpq's or the server's reason, the connection named with its
// password masked. The server has rolled back whatever the failed work had
// begun.
class PostgresError : public std::runtime_error {
public:
    explicit PostgresError(const QString& message, std::string sqlState = {}, QStringList continued = {})
        : std::runtime_error(message.toStdString()), sqlState_(std::move(sqlState)), continued_(std::move(continued))
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    // The server's code for the error, if it sent one.
    const std::string& sqlState() const { return sqlState_; }
    // The lines libpq's reason runs on to below the first (a hint, the
    // next host tried), each a line of its own, indented as libpq
    // indents it.
    const QStringList& continued() const { return continued_; }

private:
    std::string sqlState_;
    QStringList continued_;
};

// The server asks for a password that neither the connection string, the
// PG* environment nor ~/.pgpass gives: the caller may ask the user for one
// and connect again with it.
class PostgresPasswordNeeded : public PostgresError {
public:
    using PostgresError::PostgresError;
};
