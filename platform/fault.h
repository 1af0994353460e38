// Faults: internal fatal conditions (runaway native recursion, exhausted
// memory) are raised as C++ exceptions and caught at the interface
// boundaries, which record the boundary's own message.
#pragma once

#include <exception>

struct ScriptFault : std::exception {
    const char *what() const noexcept override { return "script fault"; }
};

[[noreturn]] inline void raise_fault() { throw ScriptFault(); }

// Runs `body`, turning any exception into `false`.
template <class F>
bool run_guarded(F &&body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}
