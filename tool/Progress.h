#pragma once

#include <QIODevice>
#include <QString>

#include <chrono>
#include <cstdint>

// A line on the terminal that says how far long work has come, so that a
// run of many seconds is not taken for a hang: "ostrivan-dat: exporting:
// 42%", rewritten in place. Nothing shows unless standard error is a
// terminal, nor before the work has taken two seconds: a short run, and one
// a script reads, look as they always did.
class Progress {
public:
    // `doing` names the work, "exporting"; a `shown` of false shows nothing.
    Progress(QIODevice& err, QString doing, bool shown);
    // Clears the line, so that what follows begins on a clean one.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Whether it may show at all: work that would only feed it can be left
    // undone when not.
    bool Active() const { return shown_; }

    // Says `done` of `total` as a percentage, at most four times a second.
    // It reads the clock: call it every so many records, not after each.
    void Show(uint64_t done, uint64_t total);
    // The same where the total is not known: "pulling: 70000 rows".
    void ShowCount(uint64_t done, const QString& things);

private:
    // Whether the line is to be written now.
    bool Due();
    void Write(const QString& state);

    using Clock = std::chrono::steady_clock;
    QIODevice& err_;
    QString doing_;
    bool shown_;
    bool showing_ = false;
    Clock::time_point next_;
};
