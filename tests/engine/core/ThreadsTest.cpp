// Background threads leave the main thread its core: they count the cores
// this process may use, not the machine's, and run below its priority.
#include "engine/core/Threads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using namespace engine::threads;

// The first `n` CPUs of the process's own set.
cpu_set_t FirstCpus(int n) {
    cpu_set_t all, some;
    CPU_ZERO(&all);
    CPU_ZERO(&some);
    sched_getaffinity(0, sizeof all, &all);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    return some;
}

int OwnCpuCount() {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    return CPU_COUNT(&all);
}

// Runs `body` on a thread pinned to the first `n` CPUs of ours (the test
// process itself keeps its set).
template <class F> void OnCpus(int n, F body) {
    std::thread t([&] {
        cpu_set_t some = FirstCpus(n);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        body();
    });
    t.join();
}

TEST(ThreadsTest, UsableCoresAndHelperThreadsFollowTheAffinityAndLeaveOneCoreToTheFrames) {
    const int own = OwnCpuCount();
    struct Case {
        int pinned;  // CPUs the caller may run on
        int max;     // HelperThreads' cap
        int cores, helpers;
    };
    std::vector<Case> cases = {{1, 8, 1, 1}, {2, 8, 2, 1}, {3, 8, 3, 2}, {3, 1, 3, 1}, {4, 2, 4, 2}};
    for (const Case& c : cases) {
        if (c.pinned > own) continue;  // a machine this small cannot show it
        OnCpus(c.pinned, [&] {
            EXPECT_EQ(UsableCores(), c.cores) << c.pinned << " CPUs";
            EXPECT_EQ(HelperThreads(c.max), c.helpers) << c.pinned << " CPUs, at most " << c.max;
        });
    }
    EXPECT_EQ(UsableCores(), own);
}

TEST(ThreadsTest, YieldToFramesLowersOnlyTheCallingThread) {
    const int before = CurrentNice();
    int inside = -100, sibling = -100;
    std::thread other;
    std::thread t([&] {
        YieldToFrames();
        inside = CurrentNice();
        // A thread it starts afterwards inherits the lowered priority, and
        // yielding there again does not lower it twice.
        other = std::thread([&] {
            YieldToFrames();
            sibling = CurrentNice();
        });
        other.join();
    });
    t.join();
    EXPECT_EQ(inside, std::min(19, before + kBackgroundNice));
    EXPECT_EQ(sibling, inside);
    EXPECT_EQ(CurrentNice(), before) << "the main thread keeps its priority";
    int fresh = -100;
    std::thread([&] { fresh = CurrentNice(); }).join();
    EXPECT_EQ(fresh, before) << "threads of the main thread start at its priority";
}

}  // namespace
