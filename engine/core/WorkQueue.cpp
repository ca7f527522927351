/*
 * Runs posted jobs one at a time on a single worker thread, while a caller may claim a job not yet
 * begun and run it itself. The state of each job, guarded by the one mutex, decides who runs it:
 * whoever moves it from Queued to Running.
 */
#include "engine/core/WorkQueue.h"

namespace engine {

WorkQueue& WorkQueue::Shared() {
    static WorkQueue queue;
    return queue;
}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Jobs not begun are left: nobody will take them now.
        for (auto& job : queue_) job->state_ = Job::State::Done;
        queue_.clear();
    }
    wake_.notify_all();
    // Joined after the lock is released, as Loop needs the mutex to see stopping_ and return.
    if (worker_.joinable()) worker_.join();
}

void WorkQueue::Enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

bool WorkQueue::Claim(Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state_ == Job::State::Queued) {
        // Taken off the worker's hands; its queue entry is skipped.
        job.state_ = Job::State::Running;
        return true;
    }
    done_.wait(lock, [&] { return job.state_ == Job::State::Done; });
    return false;
}

void WorkQueue::Finished(Job& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.state_ = Job::State::Done;
}

void WorkQueue::Drop(Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state_ == Job::State::Queued) {
        // The entry stays in the queue; Loop passes over it because it is no longer Queued.
        job.state_ = Job::State::Done;
        return;
    }
    done_.wait(lock, [&] { return job.state_ == Job::State::Done; });
}

void WorkQueue::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        if (job->state_ != Job::State::Queued) continue;  // claimed or dropped meanwhile
        job->state_ = Job::State::Running;
        lock.unlock();
        // Run without the lock, so others can post and claim meanwhile. The local shared_ptr keeps
        // the job alive until it is done.
        job->Run();
        lock.lock();
        job->state_ = Job::State::Done;
        // Waiters for different jobs share done_, so all are woken and each checks its own job.
        done_.notify_all();
    }
}

}  // namespace engine
