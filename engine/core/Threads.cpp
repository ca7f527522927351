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

int NiceOf(id_t id) {
    errno = 0;
    const int n = ::getpriority(PRIO_PROCESS, id);
    return (n == -1 && errno != 0) ? 0 : n;
}
}  // namespace

void YieldToFrames() {
    // Relative to the main thread (whose id is the process's), so a thread
    // started by a thread that has yielded already, and so inherited its
    // priority, stays where it is.
    const int target = std::min(19, NiceOf(static_cast<id_t>(::getpid())) + kBackgroundNice);
    if (NiceOf(ThisThread()) < target) ::setpriority(PRIO_PROCESS, ThisThread(), target);
}

int CurrentNice() { return NiceOf(ThisThread()); }
#else
void YieldToFrames() {}
int CurrentNice() { return 0; }
#endif

}  // namespace engine::threads
