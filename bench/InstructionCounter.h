#pragma once
// This thread's user-space instructions since the counter was made: unlike
// processor time, the count barely moves with the machine's load. The system
// may refuse the counter (a virtual machine without one, perf_event_paranoid
// above 2); available() says so and the benchmark falls back to processor time.
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace tablora {

class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (available()) close(m_fd);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return m_fd >= 0; }
    // 0 when unavailable.
    double count() const {
        std::uint64_t n = 0;
        if (!available() || read(m_fd, &n, sizeof n) != sizeof n) return 0;
        return double(n);
    }

private:
    int m_fd = -1;
};

}  // namespace tablora
