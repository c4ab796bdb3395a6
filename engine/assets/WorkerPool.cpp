/*
 * Runs submitted jobs on a fixed set of threads that share one queue, a mutex and a condition
 * variable. Jobs start in the order they were queued. Destruction lets the workers finish the
 * queue before joining them.
 */
#include "engine/assets/WorkerPool.h"

#include <SDL.h>

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
    // Without workers the job runs on the calling thread, before Submit returns.
    if (threads_.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) break;  // stopping and drained
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the mutex released, so other workers can take jobs and a job may itself call
        // Submit.
        job();
    }
    // SDL keeps per-thread state (its error message) for threads it did not start; free it.
    SDL_TLSCleanup();
}

}  // namespace engine
