#include "engine/core/Threads.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine::threads {

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int HelperThreads(int max) { return std::clamp(UsableCores() - 1, 1, std::max(1, max)); }

#if defined(__linux__)
namespace {
// On Linux PRIO_PROCESS with a thread id sets that one thread's niceness.
id_t ThisThread() { return static_cast<id_t>(::syscall(SYS_gettid)); }
}  // namespace

void YieldToFrames() {
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, ThisThread());
    if (now == -1 && errno != 0) return;
    ::setpriority(PRIO_PROCESS, ThisThread(), std::min(19, now + kBackgroundNice));
}

int CurrentNice() {
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, ThisThread());
    return (now == -1 && errno != 0) ? 0 : now;
}
#else
void YieldToFrames() {}
int CurrentNice() { return 0; }
#endif

}  // namespace engine::threads
