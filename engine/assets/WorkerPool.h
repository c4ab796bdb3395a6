#pragma once
// A small pool of worker threads for asset file reads and decoding. Jobs run in the order they
// were submitted (FIFO), so a job may wait for the result of a job submitted before it without
// risking a deadlock: that job has already been taken by a worker or has finished. With zero
// threads every job runs inside Submit, on the caller's thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Runs every job still queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // `job` must not throw (wrap its work); it must not touch the world.
    void Submit(std::function<void()> job);
    int ThreadCount() const { return static_cast<int>(threads_.size()); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
