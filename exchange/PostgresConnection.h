#pragma once

#include "exchange/PostgresCopy.h"
#include "exchange/PostgresError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_cancel;
struct pg_conn;
struct pg_result;
struct LibPq;

// The connection string as messages show it: the same text with the value
// of any password (key=value, a URI's user info or its query) as ***.
QString MaskedConnection(const QString& conninfo);

// The name as the server keeps an application_name: at most 63 bytes of
// UTF-8, cut before the character that would not fit whole.
QByteArray ClippedApplicationName(const QString& name);

// What a connection is opened with beyond its connection string.
struct ConnectionOptions {
    // What the server's list of sessions shows for it, so that whoever
    // looks there sees who is who ("ostrivan-dat push north"); clipped as
    // above. An application_name the user gives (the connection string,
    // PGAPPNAME) wins, as with psql.
    QString applicationName = QStringLiteral("ostrivan-dat");
    // Asked for the password of `user` when the server wants one and none
    // was given; the connection is then tried once more with it. Without
    // one to ask (none, or nullopt: no terminal), the connection fails with
    // the server's reason.
    std::function<std::optional<QByteArray>(const QString& user)> askPassword;
    // Told the rows the copies have moved so far, either way, every so
    // often and at the end of each copy.
    CopyProgress rowsMoved;
    // A password given by the user (the window asks for it itself), which
    // wins over the connection string, the PG* environment and ~/.pgpass.
    QString password;
};

// Asks the server to stop what a connection is doing, from any thread: the
// statement running there fails as cancelled. Made by the connection,
// valid after it has gone.
class PostgresCanceller {
public:
    explicit PostgresCanceller(pg_cancel* cancel) : cancel_(cancel) {}
    ~PostgresCanceller();
    PostgresCanceller(const PostgresCanceller&) = delete;
    PostgresCanceller& operator=(const PostgresCanceller&) = delete;
    void Cancel() const;

private:
    pg_cancel* cancel_;
};

// One session with the server, opened from a libpq connection string or
// URI; the PG* environment and ~/.pgpass apply as with psql. Texts travel
// as UTF-8 whatever the environment says.
class PostgresConnection {
public:
    // Throws PostgresError when the server cannot be reached or refuses us,
    // PostgresPasswordNeeded when it wants a password that none of the
    // usual places gives and `askPassword` did not give one either.
    explicit PostgresConnection(const QString& conninfo, ConnectionOptions options = {});
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // The connection as messages name it.
    const QString& Name() const { return name_; }
    // The server's host as libpq reached it: a name, an address, or the
    // folder of a Unix socket.
    QString Host() const;

    // Notifications: the socket to watch for them, and the payloads that
    // have come on `channel` since the last call, without waiting. Throws
    // PostgresError when the connection is lost.
    int Socket() const;
    std::vector<std::string> TakeNotifications(const char* channel);
    std::unique_ptr<PostgresCanceller> Canceller() const;

    // Runs one statement with its values as text parameters (never spliced
    // into the SQL). Returns the rows' fields as text, row by row; a NULL
    // is an empty string. Throws PostgresError with the server's reason.
    using Rows = std::vector<std::vector<std::string>>;
    Rows Execute(const char* sql, const std::vector<std::string>& parameters = {});
    // Runs statements that take no values, several at once.
    void ExecuteScript(const char* sql);
    // Execute in two halves, so that the server works on one statement
    // while this side goes on with another connection: Send starts it and
    // returns at once, Await waits for its rows. Nothing else may run on
    // the connection in between.
    void Send(const char* sql, const std::vector<std::string>& parameters = {});
    Rows Await();

    // A second session like this one (its server, role, password and
    // application), for work beside it. Throws PostgresError as above.
    std::unique_ptr<PostgresConnection> Sibling() const;

    // COPY ... FROM STDIN: `sql` starts it, then `write` is called with a
    // function that sends one block of rows; the server's verdict ends it.
    template <typename Write>
    void CopyIn(const std::string& sql, Write write);
    // COPY ... TO STDOUT: `take` receives each message of rows as it comes.
    template <typename Take>
    void CopyOut(const std::string& sql, Take take);

    // Ends a transaction that failed half-way, quietly: when the
    // connection is lost the server has rolled it back already.
    void RollBack();

    // A failure worded with the connection's name and libpq's last reason.
    [[noreturn]] void Fail(const QString& doing) const;

private:
    // A session from the connection string and what `options` says; the
    // password, when given, wins over every other.
    pg_conn* Open(const QByteArray& conninfo, const QByteArray& applicationName, const char* password) const;
    void StartCopy(const std::string& sql, int expected);
    void SendCopyData(std::string_view block);
    void EndCopyIn();
    // The next message of a COPY TO as a view into libpq's buffer, valid
    // until the next call; empty at the end.
    std::string_view NextCopyData();
    void EndCopyOut();
    void CheckResult(pg_result* result, const QString& doing) const;
    // Counts rows moved, telling rowsMoved_ when `tell` says so.
    void CountRows(uint64_t rows, bool tell);

    const LibPq& pq_;
    pg_conn* connection_ = nullptr;
    QString name_;
    QString conninfo_;
    QString applicationName_;
    char* copyBuffer_ = nullptr;
    CopyProgress rowsMoved_;
    uint64_t rows_ = 0;
};

// A transaction on a connection: begun with `begin`, rolled back when it
// goes uncommitted (a failure on the way), so the connection stays usable.
class PostgresTransaction {
public:
    PostgresTransaction(PostgresConnection& connection, const char* begin = "BEGIN");
    ~PostgresTransaction();
    PostgresTransaction(const PostgresTransaction&) = delete;
    PostgresTransaction& operator=(const PostgresTransaction&) = delete;
    void Commit();

private:
    PostgresConnection& connection_;
    bool open_ = true;
};

template <typename Write>
void PostgresConnection::CopyIn(const std::string& sql, Write write)
{
    StartCopy(sql, /*copy in*/ 0);
    write([this](std::string_view block, uint64_t rows) {
        SendCopyData(block);
        CountRows(rows, true);
    });
    EndCopyIn();
}

template <typename Take>
void PostgresConnection::CopyOut(const std::string& sql, Take take)
{
    StartCopy(sql, /*copy out*/ 1);
    // The clock is read seldom: a row is a message of its own.
    constexpr uint64_t kRowsPerTelling = uint64_t{1} << 16;
    for (std::string_view message = NextCopyData(); !message.empty(); message = NextCopyData()) {
        take(message);
        if (HoldsCopyRow(message)) CountRows(1, rows_ % kRowsPerTelling == kRowsPerTelling - 1);
    }
    EndCopyOut();
    CountRows(0, true);
}
