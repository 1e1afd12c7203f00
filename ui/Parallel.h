#pragma once

#include <QThread>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Below this many rows one thread sorts or finds faster than several start.
constexpr size_t kRowsPerThread = 1 << 15;

// How many threads `rows` rows are worth: one per core that this process
// may run on (its affinity, unlike std::thread's count), up to sixteen.
inline size_t ThreadsFor(size_t rows)
{
    const size_t cores = static_cast<size_t>(std::max(1, QThread::idealThreadCount()));
    return std::clamp<size_t>(rows / kRowsPerThread, 1, std::min<size_t>(cores, 16));
}

// Runs `work(part, from, to)` over `count` items cut into `parts` parts, each
// on a thread of its own but the first, which runs here. The same count and
// parts always cut alike.
template <class Work>
void InParts(size_t count, size_t parts, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (size_t part = 1; part < parts; ++part)
        threads.emplace_back([&, part] { work(part, count * part / parts, count * (part + 1) / parts); });
    work(0, 0, count / parts);
    for (std::thread& thread : threads) thread.join();
}
