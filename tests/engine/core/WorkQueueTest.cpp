// Work handed to the background thread: results come back in full, and
// taking a result never waits for the worker to reach a job.
#include "engine/core/WorkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::WorkQueue;

// A job that holds the worker until the test lets it go.
struct Gate {
    std::promise<void> open, started;
    std::shared_future<void> opened = open.get_future().share();
    std::shared_ptr<WorkQueue::Task<int>> Post(WorkQueue& q) {
        return q.Post<int>([this] {
            started.set_value();
            opened.wait();
            return 7;
        });
    }
};

TEST(WorkQueueTest, JobsRunOnTheWorkerInOrderAndHandOverTheirResults) {
    WorkQueue q;
    std::vector<int> order;
    std::vector<std::thread::id> ran(5);
    std::vector<std::shared_ptr<WorkQueue::Task<std::string>>> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back(q.Post<std::string>([i, &order, &ran] {
            order.push_back(i);
            ran[i] = std::this_thread::get_id();
            return std::string(1000, static_cast<char>('a' + i));
        }));
    // Wait for the worker to get through them (no Take: that would run a
    // job not begun here).
    std::promise<void> through;
    q.Post<int>([&] {
        through.set_value();
        return 0;
    });
    through.get_future().wait();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(q.Take(*tasks[i]), std::string(1000, static_cast<char>('a' + i)));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const std::thread::id& id : ran) {
        EXPECT_EQ(id, ran[0]) << "one worker";
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(WorkQueueTest, AJobNotBegunRunsOnTheTakersThreadAndOneRunningIsWaitedFor) {
    WorkQueue q;
    Gate gate;
    auto held = gate.Post(q);
    gate.started.get_future().wait();  // the worker is busy with it
    auto next = q.Post<std::thread::id>([] { return std::this_thread::get_id(); });
    EXPECT_EQ(q.Take(*next), std::this_thread::get_id()) << "taken at once, not after the busy job";

    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open.set_value();
    });
    EXPECT_EQ(q.Take(*held), 7) << "the running job was waited for";
    opener.join();
}

TEST(WorkQueueTest, DroppedJobsNeverRunAndTheQueueEndsWithJobsLeft) {
    std::atomic<bool> ran{false};
    {
        WorkQueue q;
        Gate gate;
        auto held = gate.Post(q);
        gate.started.get_future().wait();
        auto dropped = q.Post<int>([&] {
            ran = true;
            return 1;
        });
        q.Drop(*dropped);
        gate.open.set_value();
        EXPECT_EQ(q.Take(*held), 7);
        auto after = q.Post<int>([] { return 2; });
        EXPECT_EQ(q.Take(*after), 2);  // the worker has gone past the dropped one
        EXPECT_FALSE(ran);
        q.Post<int>([] { return 3; });  // never taken: the queue's end copes
    }
    EXPECT_FALSE(ran);
}

}  // namespace
