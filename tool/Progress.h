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

    // Says `done` of `total`, at most four times a second. It reads the
    // clock: call it every so many records, not after each.
    void Show(uint64_t done, uint64_t total);

private:
    using Clock = std::chrono::steady_clock;
    QIODevice& err_;
    QString doing_;
    bool shown_;
    bool showing_ = false;
    Clock::time_point next_;
};
