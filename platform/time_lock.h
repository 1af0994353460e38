// The process-wide time lock: the C library's local-time and UTC
// conversions share static storage, so every use of them runs under it.
#pragma once

// Takes the lock, waiting at most `timeout_ms`; true when it was obtained.
bool time_lock_acquire(int timeout_ms);
void time_lock_release();

// Holds the time lock for a scope (waiting at most 5000 ms).
class TimeLockGuard {
public:
    TimeLockGuard();
    ~TimeLockGuard();
    TimeLockGuard(const TimeLockGuard &) = delete;
    TimeLockGuard &operator=(const TimeLockGuard &) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};
