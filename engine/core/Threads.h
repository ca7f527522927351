#pragma once
// How much of the machine the engine's background threads may take. The
// main thread runs every frame; a long background job (the navigation
// mesh build) must never take its core away from it, or a frame that has
// nothing to wait for stalls behind the job:
//   - UsableCores(): the cores this process may run on, from its CPU
//     affinity (taskset, a container's cpuset, a phone's big cluster),
//     at least 1 (the calling thread's set: call it on the main thread).
//     std::thread::hardware_concurrency counts the machine's
//     cores, which on a pinned or shared device are not all ours.
//   - HelperThreads(max): how many threads a background job may spread
//     over: one core is left to the main thread, so UsableCores() - 1,
//     kept within 1..max.
//   - YieldToFrames(): called first thing on a background thread, lowers
//     that thread's scheduling priority (niceness +kBackgroundNice on
//     Linux, counted from the main thread's) so that when the cores are
//     short the main thread's frame runs first. Threads it then starts
//     inherit that priority; calling it again on them changes nothing.
//     Never call it on the main thread. A no-op where the platform has no
//     per-thread priority.
// Any thread may call these; the results do not change while running.
namespace engine::threads {

inline constexpr int kBackgroundNice = 10;

int UsableCores();
int HelperThreads(int max);
void YieldToFrames();

// The calling thread's niceness (0 where unknown); for tests.
int CurrentNice();

}  // namespace engine::threads
