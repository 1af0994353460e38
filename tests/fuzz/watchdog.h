// Runs started inside natives (constructors, sort comparators, call, apply,
// eval) and calls by name carry no instruction budget, so a watchdog thread
// stops a run that takes too long by raising the Script's error flag, which
// every engine loop checks before each instruction.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "api/script.h"

class Watchdog {
public:
    // The one watchdog of the process; its thread starts on first use.
    static Watchdog &instance() {
        static Watchdog dog;
        return dog;
    }

    // Watches `script` (null for none) from now on, for 200 ms in all.
    void watch(Script *script) {
        std::lock_guard<std::mutex> hold(lock_);
        script_ = script;
        deadline_ = Clock::now() + std::chrono::milliseconds(200);
    }

private:
    using Clock = std::chrono::steady_clock;

    Watchdog() {
        std::thread([this] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::lock_guard<std::mutex> hold(lock_);
                if (script_ && Clock::now() > deadline_) std::atomic_ref<int>(script_->error_flag).store(1);
            }
        }).detach();
    }

    std::mutex lock_;  // held while the watched Script is read or changed
    Script *script_ = nullptr;
    Clock::time_point deadline_;
};
