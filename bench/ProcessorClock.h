#pragma once
// The processor time of the calling thread, in milliseconds: the benchmarks
// measure with it because other work on a shared, busy machine does not count.
#include <ctime>

namespace tablora {

inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The same for every thread of the process: work a window hands to a thread of its own counts too.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace tablora
