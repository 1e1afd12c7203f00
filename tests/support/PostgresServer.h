#pragma once

#include "tests/support/ScratchFolder.h"

#include <string>
#include <sys/types.h>

// A throwaway PostgreSQL cluster of its own: made with initdb in a scratch
// folder, listening on a Unix socket there only (no TCP), with a database
// for the tests. Run as root, the server runs as the unprivileged user
// nobody, as PostgreSQL insists. The server goes with this object, and with
// the process that made it should that end any other way (a crash, a
// signal), so no test leaves one running.
class PostgresServer {
public:
    // Throws std::runtime_error with the server's log when it cannot start.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The superuser, who connects without a password, and a role that must
    // give kPasswordUser's password.
    static constexpr const char* kSuperuser = "ostrivan";
    static constexpr const char* kPasswordUser = "desk";
    static constexpr const char* kPassword = "s3cret desk";

    const std::string& SocketFolder() const { return socketFolder_; }
    // A libpq connection string for the test database as `user`.
    std::string ConnInfo(const std::string& user = kSuperuser) const;
    // Runs `sql` as the superuser; the first column of the first row, or ""
    // without one. Throws std::runtime_error with the server's reason.
    std::string Query(const std::string& sql) const;

private:
    void Start();
    void WaitUntilReady();

    ScratchFolder scratch_;
    std::string dataFolder_;
    std::string socketFolder_;
    std::string logPath_;
    pid_t server_ = -1;
};

// The server of this test process, started on first use (from the main
// thread: the server goes when the thread that started it ends).
PostgresServer& TestServer();
