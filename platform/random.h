// A pseudo-random generator a Script owns: no state is shared between
// Scripts, so one Script's draws never disturb another's, and a Script
// seeded with a given number draws the same sequence every time.
#pragma once

#include <cstdint>

struct RandomGenerator {
    uint64_t state;
};

// Starts the sequence of `seed`.
inline void seed_random(RandomGenerator &generator, uint64_t seed) { generator.state = seed; }

// A seed that differs from run to run and from one `owner` to the next (a
// Script's address): the clock mixed with the address.
uint64_t fresh_random_seed(const void *owner);

// The next number, 0 to 32767 (15 bits, the range of the C library's rand):
// the top bits of a SplitMix64 step.
inline int32_t next_random(RandomGenerator &generator) {
    uint64_t z = (generator.state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    z ^= z >> 31;
    return static_cast<int32_t>(z >> 49);
}
