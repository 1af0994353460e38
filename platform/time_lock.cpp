#include "platform/time_lock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// The one piece of process-wide mutable state besides the C library's random
// generator: created when the library is loaded, destroyed when it is
// unloaded.  A flag under a plain mutex, waited for on a condition variable,
// rather than a timed mutex: every step is then one that thread checkers
// follow.
struct TimeLock {
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};
TimeLock time_lock;
}  // namespace

bool time_lock_acquire(int timeout_ms) {
    std::unique_lock<std::mutex> guard(time_lock.mutex);
    if (!time_lock.released.wait_for(guard, std::chrono::milliseconds(timeout_ms), [] { return !time_lock.held; }))
        return false;
    time_lock.held = true;
    return true;
}

void time_lock_release() {
    {
        std::lock_guard<std::mutex> guard(time_lock.mutex);
        time_lock.held = false;
    }
    time_lock.released.notify_one();
}

TimeLockGuard::TimeLockGuard() : held_(time_lock_acquire(5000)) {}

TimeLockGuard::~TimeLockGuard() {
    if (held_) time_lock_release();
}
