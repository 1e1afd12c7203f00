#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// How many threads to part `count` records among: one below a size where
// starting a thread costs more than it saves, at most eight.
inline size_t WorkersFor(size_t count)
{
    constexpr size_t kPerWorker = size_t{1} << 16;
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / kPerWorker, 1, std::min<size_t>(cores, 8));
}

// Calls `work(worker)` for each worker in 0 .. workers - 1, the first on
// this thread and the others each on a thread of its own, and returns when
// all are done.
template <class Work>
void OnWorkers(size_t workers, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(workers > 0 ? workers - 1 : 0);
    for (size_t worker = 1; worker < workers; ++worker) threads.emplace_back([&work, worker] { work(worker); });
    if (workers > 0) work(size_t{0});
    for (std::thread& thread : threads) thread.join();
}

// Parts `count` records among WorkersFor(count) workers in stretches of the
// list, in order, and calls `work(worker, begin, end)` for each (see
// OnWorkers).
template <class Work>
void OnStretches(size_t count, const Work& work)
{
    const size_t workers = WorkersFor(count);
    OnWorkers(workers, [&](size_t worker) { work(worker, count * worker / workers, count * (worker + 1) / workers); });
}
