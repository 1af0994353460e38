// Threads for hosts: a group of threads started one by one and waited for
// together.  The standard library's threads stand behind it, so a host names
// no operating-system call.
#pragma once

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

class ThreadGroup {
public:
    ThreadGroup() = default;
    ThreadGroup(const ThreadGroup &) = delete;
    ThreadGroup &operator=(const ThreadGroup &) = delete;
    ~ThreadGroup() { wait_all(); }

    // Starts `body` on a new thread of the group.
    template <class Body>
    void start(Body &&body) {
        threads_.emplace_back(std::forward<Body>(body));
    }
    // Waits for every thread of the group to end.
    void wait_all() {
        for (std::thread &t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
    }
    size_t size() const { return threads_.size(); }

private:
    std::vector<std::thread> threads_;
};

inline void sleep_milliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
