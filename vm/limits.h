// The hard limits of a run: steps, time and memory.
//
// Every instruction of every engine entry takes one step, and natives take
// steps for the work they do (see charge_steps).  The dispatch loop counts
// down ObjectHeap::steps_until_check, one decrement and one test per
// instruction; when the countdown runs out, check_limits looks at all limits
// at once (the step limit, the clock every TimeCheckSteps steps, the memory
// the heap holds, the budget of a resumable slice) and sets the countdown to
// the nearest of them.  The heap zeroes the countdown when memory passes its
// limit, so that look comes at the next step; so does an error or an exit,
// and the countdown stays at zero while it stands.
//
// A limit passed records one engine error naming it and sets the error flag:
// every entry stops before its next instruction, and every native stops at
// its next charge, returning as it does after any other error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/machine_state.h"

// Steps between two readings of the clock while a time limit is set.
constexpr int64_t TimeCheckSteps = 4096;
// Bytes of text a native reads or writes for one step.
constexpr int64_t TextBytesPerStep = 64;

// Steps taken so far in the outermost run.
inline int64_t steps_taken(const Machine *s) { return s->steps_at_check - s->steps_until_check; }

// Looks at every limit: false when one has passed (its message is recorded
// once).  `between_instructions`: called from the dispatch loop, where what
// was released may be settled before memory is judged.
bool check_limits(Machine *script, bool between_instructions = false);

// Takes `steps` for a native's work (an element visited, a comparison, a
// text's bytes); false when a limit has passed and the native must stop.
inline bool charge_steps(Machine *s, int64_t steps) {
    s->limits.native_steps += steps;
    s->steps_until_check -= steps;
    return s->steps_until_check >= 0 || check_limits(s);
}
inline bool charge_text(Machine *s, size_t bytes) {
    return charge_steps(s, 1 + static_cast<int64_t>(bytes) / TextBytesPerStep);
}

// The steps left before the step limit; INT64_MAX without one.  (The
// regular-expression matcher derives its match limits from it.)
int64_t steps_left(const Machine *script);
// Records that the step limit was passed (the matcher found it first).
void step_limit_passed(Machine *script);

// One engine entry.  The outermost starts the count of steps, the clock and
// the first look at the limits; a nested one counts its steps as the
// enclosing instruction's (not against the slice's budget), and when it ends
// the next look comes at once, for the enclosing run's budget.
class LimitedEntry {
public:
    explicit LimitedEntry(Machine *script);
    ~LimitedEntry();
    LimitedEntry(const LimitedEntry &) = delete;
    LimitedEntry &operator=(const LimitedEntry &) = delete;

private:
    Machine *s_;
    int64_t steps_at_entry_ = 0;
    int64_t native_steps_at_entry_ = 0;
};

// True when the slice's budget is spent: as many instructions of the
// outermost run have been taken as the budget allows, not counting the one
// about to run.  (The dispatch loop asks at a look at the limits.)
inline bool budget_spent(const Machine *s) {
    return s->limits.budget > 0 && steps_taken(s) - s->limits.native_steps - 1 >= s->limits.budget;
}
