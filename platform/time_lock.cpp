#include "platform/time_lock.h"

#include <chrono>
#include <mutex>

namespace {
// The one piece of process-wide mutable state: created when the library is
// loaded, destroyed when it is unloaded.
std::timed_mutex time_lock;
}  // namespace

bool time_lock_acquire(int timeout_ms) {
    return time_lock.try_lock_for(std::chrono::milliseconds(timeout_ms));
}

void time_lock_release() { time_lock.unlock(); }

TimeLockGuard::TimeLockGuard() : held_(time_lock_acquire(5000)) {}

TimeLockGuard::~TimeLockGuard() {
    if (held_) time_lock_release();
}
