#pragma once
// Work handed to one background thread ahead of need: reading and parsing
// a file the game will load in a few frames. Jobs run on the worker in the
// order posted; the main thread takes a job's result with Take():
//   - a job the worker has not begun is run there and then, on the caller's
//     thread (nobody waits for the worker to reach it),
//   - a job being run is waited for,
//   - a finished job hands its result over.
// So taking a result never costs more than doing the work at once, plus at
// most the rest of the one job the worker is on. A job must touch nothing
// but what it owns (no log lines, no engine objects): its result says what
// the taker should report.
//
// Post and Take from the main thread; a Task is taken once. The worker
// starts with the first job and is joined when the program ends.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

class WorkQueue {
public:
    class Job {
    public:
        virtual ~Job() = default;

    private:
        friend class WorkQueue;
        enum class State { Queued, Running, Done };
        virtual void Run() = 0;
        State state_ = State::Queued;
    };

    template <class R> class Task final : public Job {
    public:
        explicit Task(std::function<R()> fn) : fn_(std::move(fn)) {}

    private:
        friend class WorkQueue;
        void Run() override { result_ = fn_(); }
        std::function<R()> fn_;
        std::optional<R> result_;
    };

    // The queue the engine's loaders share.
    static WorkQueue& Shared();

    WorkQueue() = default;
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    template <class R> std::shared_ptr<Task<R>> Post(std::function<R()> fn) {
        auto task = std::make_shared<Task<R>>(std::move(fn));
        Enqueue(task);
        return task;
    }

    // The job's result (see above).
    template <class R> R Take(Task<R>& task) {
        if (Claim(task)) {
            task.Run();
            Finished(task);
        }
        return std::move(*task.result_);
    }

    // Forgets a job: one not begun never runs, one running is waited for.
    void Drop(Job& job);

private:
    void Enqueue(std::shared_ptr<Job> job);
    // True when the caller is to run the job itself (it had not begun);
    // otherwise returns once the worker has finished it.
    bool Claim(Job& job);
    void Finished(Job& job);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
