/*
 * Injects file failures for tests: while a plan is active, each FileFault call counts one
 * operation, returning EIO on operation number failat or ENOSPC on every write-like operation from
 * write number fullfrom on.
 */
#include "platform/core/FaultPlan.h"

#include <atomic>
#include <cerrno>

namespace {
// Sound playback may read a clip on another thread: the counts are atomic.
std::atomic<bool> active{false};
std::atomic<std::int64_t> failat{0}, fullfrom{0};
std::atomic<std::int64_t> operations{0}, writes{0}, failed{0};
}  // namespace

void SetFaultPlan(const Tfaultplan& plan) {
    active = false;
    failat = plan.failat;
    fullfrom = plan.fullfrom;
    operations = 0;
    writes = 0;
    failed = 0;
    // Turned on last, and only when the plan counts or has a failure to inject.
    active = plan.counting || plan.failat > 0 || plan.fullfrom > 0;
}

void ClearFaultPlan() { SetFaultPlan(Tfaultplan{0, 0, false}); }

Tfaultcount FaultCount() { return {operations.load(), writes.load(), failed.load()}; }

int FileFault(Tfileop op) {
    if (!active.load(std::memory_order_relaxed)) return 0;
    const std::int64_t n = ++operations;
    const bool write = op == Tfileop::write || op == Tfileop::copy || op == Tfileop::link || op == Tfileop::makefolder;
    const std::int64_t w = write ? ++writes : 0;
    // Counts start at 1, so a failat of 0 never fires; EIO wins over ENOSPC on the same call.
    if (n == failat.load()) {
        ++failed;
        return EIO;
    }
    if (write && fullfrom.load() > 0 && w >= fullfrom.load()) {
        ++failed;
        return ENOSPC;
    }
    return 0;
}
