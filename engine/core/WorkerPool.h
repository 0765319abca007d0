#pragma once
// A few threads for work the frame loop must not wait for (drawing pictures
// at start-up). Jobs start in the order they were given; each job owns what
// it touches (nothing of a world, a registry or another job), and hands its
// result back through whatever it captured (a promise, say).
//
//   WorkerPool pool(WorkerPool::SpareThreads(4));
//   std::promise<Image> drawn;
//   std::future<Image> image = drawn.get_future();
//   pool.Submit([p = std::move(drawn)]() mutable { p.set_value(Draw()); });
//
// Lifetime: the destructor drops the jobs that have not begun (their promises
// break, so a future waiting on one wakes) and waits for the running ones.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> job);
    unsigned Threads() const { return static_cast<unsigned>(threads.size()); }

    // The machine's threads less one for the main thread, between 1 and `most`.
    static unsigned SpareThreads(unsigned most);

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace qv
