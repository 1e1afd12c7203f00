/*
 * Runs a temporary PostgreSQL cluster as a child process and sends SQL to it through libpq. The
 * constructor's steps build on each other: folders, initdb, access rules, server start, waiting
 * for an answer, then the role and the test database. Clients connect through a Unix socket in the
 * scratch folder, not over TCP. Failures are thrown as runtime_error, with the server's log where
 * that holds the reason, and the destructor stops the server and waits for its end.
 */
#include "tests/support/PostgresServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDatabase = "ostrivan_test";

// Serves the error messages: a log that cannot be opened gives empty text instead of a second
// failure.
std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Who the cluster runs as: nobody when we are root, else ourselves.
struct ServerUser {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// PostgreSQL refuses to run as root, so root needs another account to start it. The ids are copied
// out because getpwnam returns storage that later calls may overwrite.
ServerUser UserForServer()
{
    if (geteuid() != 0) return {};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) throw std::runtime_error("running as root, but there is no user nobody to run PostgreSQL as");
    return {true, nobody->pw_uid, nobody->pw_gid};
}

void GiveTo(const ServerUser& user, const std::string& path)
{
    if (user.switchUser && chown(path.c_str(), user.uid, user.gid) != 0)
        throw std::runtime_error("cannot give " + path + " to the server's user: " + std::strerror(errno));
}

// Starts `arguments` (a program of the server's) as the server's user, its
// output appended to `log`. With `dieWithUs` it ends when this thread ends.
pid_t Spawn(const ServerUser& user, const std::vector<std::string>& arguments, const std::string& log, bool dieWithUs)
{
    // Built before the fork, because allocating memory is not async-signal-safe. The pointers lead
    // into `arguments`, which has to stay unchanged until execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string program = std::string(OSTRIVAN_POSTGRES_BINDIR) + "/" + arguments.front();
    // Taken before the fork: if the parent dies before the child's prctl call, no death signal
    // will come, but getppid no longer returns this value and the child exits.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child > 0) return child;
    // The child: only async-signal-safe calls until exec.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Status 126 means that the preparation failed, 127 that execv did. _exit skips the exit
    // handlers and stream buffers that the child copied from the test process.
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(126);
    // The user is changed last, because without root's rights the process could no longer change
    // its groups.
    if (user.switchUser && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) _exit(126);
    // Set after the change of user, which clears it.
    if (dieWithUs && (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS. A signal that interrupts
// the wait only makes it start again.
int WaitFor(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    return status;
}

// A connection needs PQfinish even when connecting failed; as a deleter it also runs when RunSql
// throws.
struct FinishConnection {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};

// Opens a connection for this one call, so session settings do not last until the next. Returns
// the first column of the first row as text; no rows and an SQL NULL both give an empty string.
std::string RunSql(const std::string& conninfo, const std::string& sql)
{
    const std::unique_ptr<PGconn, FinishConnection> connection(PQconnectdb(conninfo.c_str()));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(connection.get()));
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);  // what DROP ... CASCADE dropped
    const std::unique_ptr<PGresult, ClearResult> result(PQexec(connection.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
    if (status != PGRES_TUPLES_OK || PQntuples(result.get()) == 0) return {};
    return PQgetvalue(result.get(), 0, 0);
}

}  // namespace

PostgresServer::PostgresServer()
{
    const ServerUser user = UserForServer();
    const std::string folder = scratch_.folder().string();
    dataFolder_ = folder + "/data";
    socketFolder_ = folder + "/socket";
    logPath_ = folder + "/server.log";
    // initdb creates the data folder itself, so the server's user must be able to write in the
    // folder above it.
    GiveTo(user, folder);
    if (mkdir(socketFolder_.c_str(), 0700) != 0) throw std::runtime_error("cannot make " + socketFolder_);
    GiveTo(user, socketFolder_);

    // No fsync: the cluster lives as long as the test.
    const int made = WaitFor(
        Spawn(user, {"initdb", "-D", dataFolder_, "-U", kSuperuser, "-E", "UTF8", "--locale=C", "-N", "--auth=trust"},
              logPath_, false));
    // The output of initdb went to the log, so the log gives the reason.
    if (!WIFEXITED(made) || WEXITSTATUS(made) != 0) throw std::runtime_error("initdb failed:\n" + Contents(logPath_));
    {
        // The password role must log in with its password; everyone else is trusted.
        std::ofstream hba(dataFolder_ + "/pg_hba.conf", std::ios::trunc);
        // PostgreSQL applies the first line that matches, so the password role's line must stand
        // above the one for all. The file is written before the server starts and reads it.
        hba << "local all " << kPasswordUser << " scram-sha-256\nlocal all all trust\n";
    }
    // An empty listen_addresses turns TCP off and leaves the socket. Since the server gets its
    // signal when the thread that started it ends, this object must be made on a thread that
    // outlasts its use.
    server_ = Spawn(user,
                    {"postgres", "-D", dataFolder_, "-k", socketFolder_, "-c", "listen_addresses=", "-c", "fsync=off",
                     "-c", "synchronous_commit=off", "-c", "full_page_writes=off"},
                    logPath_, true);
    WaitUntilReady();
    // The test database is made from the one every cluster has.
    const std::string maintenance = "host=" + socketFolder_ + " dbname=postgres user=" + kSuperuser;
    // The password role owns it, so it may make the schema as a desk would.
    RunSql(maintenance, "CREATE ROLE " + std::string(kPasswordUser) + " LOGIN PASSWORD '" + kPassword + "'");
    // CREATE DATABASE cannot run in a transaction block, and PQexec runs several statements in one
    // string as one transaction, so the role and the database take separate calls.
    RunSql(maintenance, "CREATE DATABASE " + std::string(kDatabase) + " OWNER " + kPasswordUser +
                            " TEMPLATE template0 ENCODING 'UTF8'");
}

PostgresServer::~PostgresServer()
{
    // With a pid of 0 or below, kill would address a group of processes instead of the server.
    if (server_ <= 0) return;
    kill(server_, SIGINT);  // a fast shutdown: ends every session
    try {
        // scratch_ is destroyed after this body, so waiting here lets the server finish with its
        // files first.
        WaitFor(server_);
    } catch (const std::runtime_error&) {
        // a destructor has no one to tell
    }
}

// libpq takes a host that begins with a slash as the folder of the socket.
std::string PostgresServer::ConnInfo(const std::string& user) const
{
    return "host=" + socketFolder_ + " dbname=" + kDatabase + " user=" + user;
}

// Asks every 20 ms for up to 60 seconds. PQping needs no valid login, so it works before the role
// and the database exist.
void PostgresServer::WaitUntilReady()
{
    const std::string probe = "host=" + socketFolder_ + " user=" + kSuperuser;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PQping(probe.c_str()) != PQPING_OK) {
        int status = 0;
        // Notices a server that has already exited, so a bad start is reported at once and not
        // after the full minute. The pid is reaped by then and may be reused, so it is dropped.
        if (waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            throw std::runtime_error("the PostgreSQL server ended at its start:\n" + Contents(logPath_));
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the PostgreSQL server did not start in a minute:\n" + Contents(logPath_));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PostgresServer::Query(const std::string& sql) const { return RunSql(ConnInfo(), sql); }

// The server starts at the first call and is shared until the program exits normally, so what one
// test leaves in the database is there for the next. If the constructor throws, the next call
// tries again.
PostgresServer& TestServer()
{
    static PostgresServer server;
    return server;
}
