/*
 * Worker threads share one locked queue, sleeping until a job or the stop flag arrives.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace qv {

WorkerPool::WorkerPool(unsigned count) {
    count = std::max(1u, count);
    threads.reserve(count);
    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped;
    {
        // The flag changes under the lock, so a worker between its check and its sleep cannot miss
        // the wake-up.
        std::lock_guard lock(mutex);
        stopping = true;
        dropped.swap(jobs);
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
    // `dropped` goes here, outside the lock: its promises break now.
}

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

unsigned WorkerPool::SpareThreads(unsigned most) {
    const unsigned machine = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which gives 1 here; 8 threads with `most` 4 give 4.
    return std::clamp(machine > 1 ? machine - 1 : 1u, 1u, std::max(1u, most));
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Run without the lock, so other workers can take jobs meanwhile.
        job();
    }
}

}  // namespace qv
