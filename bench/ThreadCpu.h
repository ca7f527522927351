#pragma once
// The calling thread's CPU time, for the render benches' per-frame figures:
// the API calls, the driver's vertex work and the engine's own bookkeeping
// (llvmpipe's rasteriser threads are not in it).
#include <ctime>

namespace bench_cpu {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_cpu
