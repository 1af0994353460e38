// The process-wide time lock: one holder at a time, whichever thread asks;
// a waiter that gets nothing in time is told so.
#include <gtest/gtest.h>

#include <thread>

#include "platform/time_lock.h"

namespace {

bool acquired_on_another_thread() {
    bool acquired = false;
    std::thread other([&] {
        acquired = time_lock_acquire(0);
        if (acquired) time_lock_release();
    });
    other.join();
    return acquired;
}

TEST(TimeLock, OneHolderAtATime) {
    ASSERT_TRUE(time_lock_acquire(0));
    EXPECT_FALSE(acquired_on_another_thread());
    EXPECT_FALSE(time_lock_acquire(0));
    time_lock_release();
    EXPECT_TRUE(acquired_on_another_thread());
    {
        TimeLockGuard guard;
        EXPECT_TRUE(guard.held());
        EXPECT_FALSE(acquired_on_another_thread());
    }
    EXPECT_TRUE(acquired_on_another_thread());
}

}  // namespace
