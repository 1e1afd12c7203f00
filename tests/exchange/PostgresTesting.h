#pragma once

#include "exchange/FormatError.h"
#include "exchange/PostgresPull.h"
#include "exchange/PostgresPush.h"
#include "tests/support/PostgresServer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// What the server tests share: the test server's connection, pushes and
// pulls of stored bytes, and ways to hold a push half-way.

QString ConnInfo(const std::string& user = PostgresServer::kSuperuser);

// Pushes the inventory file's bytes as `name`; returns what storing the
// pushed inventory gives.
std::vector<uint8_t> Pushed(const QString& name, const std::vector<uint8_t>& bytes);
PulledInventory Pull(const QString& name, std::optional<int64_t> revision = std::nullopt);
std::vector<uint8_t> StoredPull(const QString& name, std::optional<int64_t> revision = std::nullopt);

// The stored bytes of a generated inventory of `cars` cars and `add` more.
std::vector<uint8_t> Generated(int32_t cars, int32_t add);

// The error a call ends with, or an empty text when it ends well.
template <typename Call>
QString FailureOf(Call call)
{
    try {
        call();
    } catch (const PostgresError& error) {
        return error.message();
    } catch (const FormatError& error) {
        return error.message();
    }
    return {};
}

// Every test starts from a server where nothing was ever pushed.
class Postgres : public testing::Test {
protected:
    void SetUp() override;
};

// Holds every push, inside its transaction, once its rows are copied: a
// trigger on its update of the inventory waits for a lock the test holds.
class PushGate {
public:
    PushGate();
    ~PushGate() { Open(); }

    // Waits until `sessions` sessions wait for a lock (the gate, a row).
    void AwaitWaiting(int sessions);
    // The process id of the session held at the gate.
    std::string HeldSession();
    void Open();

private:
    PostgresConnection holder_;
    bool open_ = false;
};

// A push in a thread of its own; its revision or its failure when joined.
class PushInBackground {
public:
    PushInBackground(const QString& name, const std::vector<uint8_t>& bytes, std::optional<int64_t> ifRevision);
    ~PushInBackground();
    // The revision pushed, or the failure's message.
    std::pair<int64_t, QString> Result();

private:
    Database db_;
    int64_t revision_ = 0;
    QString failure_;
    std::thread thread_;
};
