#include "vm/limits.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "vm/messages.h"

namespace {

constexpr int64_t NoWindow = int64_t{1} << 60;

int64_t clock_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Records the limit passed and keeps the countdown at zero, so that every
// later charge of this run comes back here and fails too.
bool pass(Machine *s, const char *message) {
    if (!s->limits.passed) {
        s->limits.passed = message;
        script_error(s, message);
    }
    BringCheckForward(s);
    return false;
}

// Sets the countdown to the nearest of the step limit, the next clock
// reading and the end of the slice's budget.
void arm(Machine *s, int64_t taken) {
    RunLimits &l = s->limits;
    int64_t window = NoWindow;
    if (l.step_limit > 0) window = std::min(window, l.step_limit - taken);
    if (l.time_limit_ms > 0) window = std::min(window, l.next_clock_step - taken);
    // Only the slice's own instructions spend its budget: inside a nested
    // entry it is left alone, and looked at again when the entry ends.
    if (l.budget > 0 && l.entry_depth == 1) window = std::min(window, l.budget - (taken - l.native_steps));
    window = std::max<int64_t>(window, 0);
    // While an error or an exit stands, every step comes back to look.
    if (s->error_flag | s->exit_requested) window = 0;
    s->steps_at_check = taken + window;
    s->steps_until_check = window;
}

}  // namespace

bool check_limits(Machine *s, bool between_instructions) {
    RunLimits &l = s->limits;
    int64_t taken = steps_taken(s);
    if (l.entry_depth == 0) {
        // Work outside any run (a native called by the host) is not limited.
        s->steps_at_check = taken + NoWindow;
        s->steps_until_check = NoWindow;
        return true;
    }
    if (l.passed) return pass(s, l.passed);
    if (l.step_limit > 0 && taken > l.step_limit) return pass(s, "step limit exceeded");
    if (l.time_limit_ms > 0 && taken >= l.next_clock_step) {
        l.next_clock_step = taken + TimeCheckSteps;
        if (clock_ns() >= l.deadline_ns) return pass(s, "time limit exceeded");
    }
    if (s->memory_held > s->memory_limit) {
        // Between instructions what was released, and what only cycles
        // hold, can be reclaimed first.
        if (between_instructions) {
            settle_releases(s);
            if (s->memory_held > s->memory_limit && s->cycle_candidates.count > 0) collect_cycles(s);
        }
        if (s->memory_held > s->memory_limit) return pass(s, "memory limit exceeded");
    }
    arm(s, taken);
    return true;
}

int64_t steps_left(const Machine *s) {
    if (s->limits.step_limit <= 0 || s->limits.entry_depth == 0) return std::numeric_limits<int64_t>::max();
    return std::max<int64_t>(s->limits.step_limit - steps_taken(s), 0);
}

void step_limit_passed(Machine *s) { pass(s, "step limit exceeded"); }

LimitedEntry::LimitedEntry(Machine *s) : s_(s) {
    RunLimits &l = s->limits;
    if (l.entry_depth++ == 0) {
        l.passed = nullptr;
        l.native_steps = 0;
        l.budget = 0;
        l.next_clock_step = 0;
        if (l.time_limit_ms > 0) l.deadline_ns = clock_ns() + l.time_limit_ms * 1000000;
        // The first instruction looks at the limits (memory may be over already).
        s->steps_at_check = 0;
        s->steps_until_check = 0;
        return;
    }
    steps_at_entry_ = steps_taken(s);
    native_steps_at_entry_ = l.native_steps;
}

LimitedEntry::~LimitedEntry() {
    RunLimits &l = s_->limits;
    if (--l.entry_depth == 0) {
        l.budget = 0;
        return;
    }
    l.native_steps = native_steps_at_entry_ + (steps_taken(s_) - steps_at_entry_);
    BringCheckForward(s_);
}
