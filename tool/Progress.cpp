#include "tool/Progress.h"

#include "tool/OutputLines.h"

#include <QtGlobal>

namespace {

using namespace std::chrono_literals;

constexpr auto kInterval = 250ms;

// Two seconds; the tests that watch the line on a terminal set
// OSTRIVAN_PROGRESS_AFTER_MS so as not to wait for it.
std::chrono::milliseconds Delay()
{
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("OSTRIVAN_PROGRESS_AFTER_MS", &set);
    return set && ms >= 0 ? std::chrono::milliseconds(ms) : 2000ms;
}

}  // namespace

Progress::Progress(QIODevice& err, QString doing, bool shown)
    : err_(err), doing_(std::move(doing)), shown_(shown && IsTerminal(err))
{
    if (shown_) next_ = Clock::now() + Delay();
}

// The line is only a help to the eye: a terminal that refuses it refuses the
// messages after it as well, and those say so.
Progress::~Progress()
{
    if (showing_) err_.write("\r\x1b[K");
}

bool Progress::Due()
{
    if (!shown_) return false;
    const Clock::time_point now = Clock::now();
    if (now < next_) return false;
    next_ = now + kInterval;
    return true;
}

void Progress::Write(const QString& state)
{
    err_.write((u'\r' + MessageText(QStringLiteral("%1: %2").arg(doing_, state)) + QStringLiteral("\x1b[K")).toUtf8());
    showing_ = true;
}

void Progress::Show(uint64_t done, uint64_t total)
{
    if (!Due()) return;
    const uint64_t percent = total == 0 ? 100 : std::min<uint64_t>(done * 100 / total, 100);
    Write(QStringLiteral("%1%").arg(percent));
}

void Progress::ShowCount(uint64_t done, const QString& things)
{
    if (Due()) Write(QStringLiteral("%1 %2").arg(done).arg(things));
}
