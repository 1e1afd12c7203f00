#include "exchange/PostgresConnection.h"

#include "exchange/LibPq.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// libpq's reasons run over several lines (a hint indented by a tab below
// its line, the next host tried): the first goes on after the message's
// head, the others follow as lines of their own, a tab as two spaces.
struct Reason {
    QString first;
    QStringList continued;
};

Reason ReasonOf(const char* text)
{
    Reason reason;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString words = line.trimmed();
        if (words.isEmpty()) continue;
        if (reason.first.isEmpty())
            reason.first = words;
        else
            reason.continued << (line.startsWith(QLatin1Char('\t')) ? QStringLiteral("  ") + words : words);
    }
    return reason;
}

bool IsUri(const QString& conninfo)
{
    return conninfo.startsWith(QLatin1String("postgresql://")) || conninfo.startsWith(QLatin1String("postgres://"));
}

const QString kMask = QStringLiteral("***");

// The connection string as shown, and the passwords it holds as given.
struct Masked {
    QString shown;
    QStringList passwords;
};

// A URI's password is in its user info (user:password@) or its query
// (?password=...&...).
Masked MaskedUri(QString uri)
{
    QStringList passwords;
    const qsizetype authority = uri.indexOf(QLatin1String("://")) + 3;
    qsizetype authorityEnd = authority;
    while (authorityEnd < uri.size() && uri[authorityEnd] != QLatin1Char('/') && uri[authorityEnd] != QLatin1Char('?'))
        ++authorityEnd;
    const qsizetype at = uri.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at >= authority) {
        const qsizetype colon = uri.indexOf(QLatin1Char(':'), authority);
        if (colon >= 0 && colon < at) {
            passwords.append(uri.mid(colon + 1, at - colon - 1));
            uri.replace(colon + 1, at - colon - 1, kMask);
        }
    }
    const qsizetype query = uri.indexOf(QLatin1Char('?'));
    if (query < 0) return {uri, passwords};
    QStringList pairs = uri.mid(query + 1).split(QLatin1Char('&'));
    const QString key = QStringLiteral("password=");
    for (QString& pair : pairs)
        if (pair.startsWith(key)) {
            passwords.append(pair.mid(key.size()));
            pair = key + kMask;
        }
    return {uri.left(query + 1) + pairs.join(QLatin1Char('&')), passwords};
}

// key = value pairs, a value quoted in '' with \ escapes or bare up to the
// next space. Past a fault in the syntax nothing more is shown, so that a
// password there cannot leak.
Masked MaskedPairs(const QString& conninfo)
{
    QString shown;
    QStringList passwords;
    qsizetype i = 0;
    const qsizetype size = conninfo.size();
    auto skipSpace = [&] {
        while (i < size && conninfo[i].isSpace()) shown += conninfo[i++];
    };
    while (true) {
        skipSpace();
        if (i == size) return {shown, passwords};
        const qsizetype keyStart = i;
        while (i < size && conninfo[i] != QLatin1Char('=') && !conninfo[i].isSpace()) ++i;
        const QString key = conninfo.mid(keyStart, i - keyStart);
        shown += key;
        skipSpace();
        if (i == size || conninfo[i] != QLatin1Char('=')) return {shown + QStringLiteral("…"), passwords};
        shown += conninfo[i++];
        skipSpace();
        const qsizetype valueStart = i;
        if (i < size && conninfo[i] == QLatin1Char('\'')) {
            for (++i; i < size && conninfo[i] != QLatin1Char('\''); ++i)
                if (conninfo[i] == QLatin1Char('\\')) ++i;
            if (i >= size) return {shown + QStringLiteral("…"), passwords};
            ++i;
        } else {
            for (; i < size && !conninfo[i].isSpace(); ++i)
                if (conninfo[i] == QLatin1Char('\\')) ++i;
            i = std::min(i, size);
        }
        const QString value = conninfo.mid(valueStart, i - valueStart);
        if (key == QLatin1String("password")) passwords.append(value);
        shown += key == QLatin1String("password") ? kMask : value;
    }
}

Masked Mask(const QString& conninfo)
{
    if (IsUri(conninfo)) return MaskedUri(conninfo);
    // Without an = it is only a database's name.
    return conninfo.contains(QLatin1Char('=')) ? MaskedPairs(conninfo) : Masked{conninfo, {}};
}

}  // namespace

QString MaskedConnection(const QString& conninfo) { return Mask(conninfo).shown; }

QByteArray ClippedApplicationName(const QString& name)
{
    // NAMEDATALEN less its terminating zero; a UTF-8 continuation byte
    // is never where a character begins.
    constexpr qsizetype kLimit = 63;
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= kLimit) return utf8;
    qsizetype end = kLimit;
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.truncate(end);
    return utf8;
}

pg_conn* PostgresConnection::Open(const QByteArray& conninfo, const QByteArray& applicationName,
                                  const char* password) const
{
    // Later entries win over what the connection string says, earlier ones
    // give way to it: a wait for a silent host, or on a connection whose
    // host went away, ends unless the user asks for longer; texts are
    // always UTF-8.
    std::vector<const char*> keywords, values;
    if (!std::getenv("PGCONNECT_TIMEOUT")) keywords.push_back("connect_timeout"), values.push_back("10");
    keywords.insert(keywords.end(), {"keepalives_idle", "keepalives_interval", "keepalives_count",
                                     "fallback_application_name", "dbname", "client_encoding"});
    values.insert(values.end(), {"10", "5", "3", applicationName.constData(), conninfo.constData(), "UTF8"});
    if (password) keywords.push_back("password"), values.push_back(password);
    keywords.push_back(nullptr), values.push_back(nullptr);
    pg_conn* connection = pq_.PQconnectdbParams(keywords.data(), values.data(), /*expand_dbname*/ 1);
    if (!connection) throw std::bad_alloc();
    return connection;
}

PostgresConnection::PostgresConnection(const QString& conninfo, ConnectionOptions options)
    : pq_(LoadedLibPq()),
      name_(MaskedConnection(conninfo)),
      conninfo_(conninfo),
      applicationName_(options.applicationName),
      rowsMoved_(std::move(options.rowsMoved))
{
    const QByteArray utf8 = conninfo.toUtf8();
    const QByteArray applicationName = ClippedApplicationName(options.applicationName);
    const QByteArray given = options.password.toUtf8();
    connection_ = Open(utf8, applicationName, given.isEmpty() ? nullptr : given.constData());
    // As psql does: asked only when the server wants a password and none
    // came with the connection string, the environment or ~/.pgpass.
    if (pq_.PQstatus(connection_) != CONNECTION_OK && options.askPassword &&
        pq_.PQconnectionNeedsPassword(connection_) == 1) {
        std::optional<QByteArray> password;
        try {
            password = options.askPassword(QString::fromUtf8(pq_.PQuser(connection_)));
        } catch (...) {
            pq_.PQfinish(connection_);
            throw;
        }
        if (password) {
            pq_.PQfinish(connection_);
            connection_ = nullptr;
            connection_ = Open(utf8, applicationName, password->constData());
            password->fill('\0');
        }
    }
    if (pq_.PQstatus(connection_) != CONNECTION_OK) {
        // libpq quotes the faulty part of a connection string it cannot
        // read, which may be the password.
        Reason reason = ReasonOf(pq_.PQerrorMessage(connection_));
        QStringList passwords = Mask(conninfo).passwords;
        passwords << options.password;
        for (const QString& password : passwords) {
            if (password.isEmpty()) continue;
            reason.first.replace(password, kMask);
            reason.continued.replaceInStrings(password, kMask);
        }
        const bool needsPassword = pq_.PQconnectionNeedsPassword(connection_) == 1;
        pq_.PQfinish(connection_);
        const QString message = QStringLiteral("%1: cannot connect: %2").arg(name_, reason.first);
        if (needsPassword) throw PostgresPasswordNeeded{message, {}, reason.continued};
        throw PostgresError{message, {}, reason.continued};
    }
    // The server's notices are not the user's business; its errors are.
    pq_.PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection()
{
    pq_.PQfreemem(copyBuffer_);
    pq_.PQfinish(connection_);
}

QString PostgresConnection::Host() const { return QString::fromUtf8(pq_.PQhost(connection_)); }

int PostgresConnection::Socket() const { return pq_.PQsocket(connection_); }

std::vector<std::string> PostgresConnection::TakeNotifications(const char* channel)
{
    if (pq_.PQconsumeInput(connection_) != 1 || pq_.PQstatus(connection_) != CONNECTION_OK)
        Fail(QStringLiteral("waiting for notifications"));
    std::vector<std::string> payloads;
    while (PGnotify* notification = pq_.PQnotifies(connection_)) {
        if (std::strcmp(notification->relname, channel) == 0) payloads.emplace_back(notification->extra);
        pq_.PQfreemem(notification);
    }
    return payloads;
}

std::unique_ptr<PostgresCanceller> PostgresConnection::Canceller() const
{
    return std::make_unique<PostgresCanceller>(pq_.PQgetCancel(connection_));
}

PostgresCanceller::~PostgresCanceller()
{
    if (cancel_) LoadedLibPq().PQfreeCancel(cancel_);
}

void PostgresCanceller::Cancel() const
{
    // A cancel that cannot reach the server changes nothing: the work
    // then ends on its own, and its outcome is dropped all the same.
    char reason[256];
    if (cancel_) LoadedLibPq().PQcancel(cancel_, reason, int(sizeof reason));
}

void PostgresConnection::Fail(const QString& doing) const
{
    const Reason reason = ReasonOf(pq_.PQerrorMessage(connection_));
    throw PostgresError{QStringLiteral("%1: %2: %3").arg(name_, doing, reason.first), {}, reason.continued};
}

namespace {

struct ClearResult {
    void operator()(PGresult* result) const { LoadedLibPq().PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

}  // namespace

void PostgresConnection::CheckResult(PGresult* result, const QString& doing) const
{
    if (!result) Fail(doing);
    const ExecStatusType status = pq_.PQresultStatus(result);
    if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
        // The server's own words without its "ERROR:" label; libpq's where
        // the server sent none.
        const char* primary = pq_.PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* code = pq_.PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const Reason reason = ReasonOf(primary ? primary : pq_.PQresultErrorMessage(result));
        throw PostgresError{QStringLiteral("%1: %2: %3").arg(name_, doing, reason.first), code ? code : "",
                            reason.continued};
    }
}

PostgresConnection::Rows PostgresConnection::Execute(const char* sql, const std::vector<std::string>& parameters)
{
    Send(sql, parameters);
    return Await();
}

void PostgresConnection::Send(const char* sql, const std::vector<std::string>& parameters)
{
    std::vector<const char*> values;
    for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
    if (pq_.PQsendQueryParams(connection_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr,
                              /*text results*/ 0) != 1)
        Fail(QStringLiteral("the server"));
}

PostgresConnection::Rows PostgresConnection::Await()
{
    // The first result: when the server ends the session, its reason, which
    // libpq follows with its own of the lost connection.
    const Result result(pq_.PQgetResult(connection_));
    while (PGresult* later = pq_.PQgetResult(connection_)) pq_.PQclear(later);
    CheckResult(result.get(), QStringLiteral("the server"));
    Rows rows(size_t(pq_.PQntuples(result.get())));
    const int columns = pq_.PQnfields(result.get());
    for (size_t row = 0; row < rows.size(); ++row)
        for (int column = 0; column < columns; ++column)
            rows[row].emplace_back(pq_.PQgetvalue(result.get(), int(row), column),
                                   size_t(pq_.PQgetlength(result.get(), int(row), column)));
    return rows;
}

std::unique_ptr<PostgresConnection> PostgresConnection::Sibling() const
{
    ConnectionOptions options;
    options.applicationName = applicationName_;
    // The password this session logged in with, wherever it came from: one
    // asked on the terminal is not asked again.
    if (const char* password = pq_.PQpass(connection_)) options.password = QString::fromUtf8(password);
    return std::make_unique<PostgresConnection>(conninfo_, std::move(options));
}

void PostgresConnection::ExecuteScript(const char* sql)
{
    const Result result(pq_.PQexec(connection_, sql));
    CheckResult(result.get(), QStringLiteral("the server"));
}

void PostgresConnection::StartCopy(const std::string& sql, int expected)
{
    const Result result(pq_.PQexec(connection_, sql.c_str()));
    CheckResult(result.get(), QStringLiteral("the server"));
    if (pq_.PQresultStatus(result.get()) != (expected == 0 ? PGRES_COPY_IN : PGRES_COPY_OUT))
        throw PostgresError{QStringLiteral("%1: the server did not start the copy").arg(name_)};
}

void PostgresConnection::SendCopyData(std::string_view block)
{
    if (pq_.PQputCopyData(connection_, block.data(), int(block.size())) != 1) Fail(QStringLiteral("sending rows"));
}

void PostgresConnection::EndCopyIn()
{
    if (pq_.PQputCopyEnd(connection_, nullptr) != 1) Fail(QStringLiteral("sending rows"));
    // The verdict, then the end of the results.
    for (Result result(pq_.PQgetResult(connection_)); result; result.reset(pq_.PQgetResult(connection_)))
        CheckResult(result.get(), QStringLiteral("the server"));
}

std::string_view PostgresConnection::NextCopyData()
{
    pq_.PQfreemem(copyBuffer_);
    copyBuffer_ = nullptr;
    const int length = pq_.PQgetCopyData(connection_, &copyBuffer_, /*wait*/ 0);
    if (length == -2) Fail(QStringLiteral("receiving rows"));
    if (length < 0) return {};
    return {copyBuffer_, size_t(length)};
}

void PostgresConnection::EndCopyOut()
{
    for (Result result(pq_.PQgetResult(connection_)); result; result.reset(pq_.PQgetResult(connection_)))
        CheckResult(result.get(), QStringLiteral("the server"));
}

void PostgresConnection::CountRows(uint64_t rows, bool tell)
{
    rows_ += rows;
    if (tell && rowsMoved_) rowsMoved_(rows_);
}

void PostgresConnection::RollBack()
{
    // A copy cut short ends first, or the server takes no statement.
    while (PGresult* result = pq_.PQgetResult(connection_)) {
        const ExecStatusType status = pq_.PQresultStatus(result);
        pq_.PQclear(result);
        if (pq_.PQstatus(connection_) == CONNECTION_BAD) return;
        if (status == PGRES_COPY_IN) pq_.PQputCopyEnd(connection_, "cancelled");
        if (status == PGRES_COPY_OUT)
            for (char* rows = nullptr; pq_.PQgetCopyData(connection_, &rows, /*wait*/ 0) > 0; rows = nullptr)
                pq_.PQfreemem(rows);
    }
    if (pq_.PQstatus(connection_) == CONNECTION_OK) pq_.PQclear(pq_.PQexec(connection_, "ROLLBACK"));
}

PostgresTransaction::PostgresTransaction(PostgresConnection& connection, const char* begin) : connection_(connection)
{
    connection_.Execute(begin);
}

PostgresTransaction::~PostgresTransaction()
{
    if (open_) connection_.RollBack();
}

void PostgresTransaction::Commit()
{
    connection_.Execute("COMMIT");
    open_ = false;
}
