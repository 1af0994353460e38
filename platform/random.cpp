/*
 * XORs nanosecond clock ticks with a multiplied address.
 */
#include "platform/random.h"

#include <chrono>

uint64_t fresh_random_seed(const void *owner) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // The odd multiplier maps distinct addresses to distinct products, so owners sharing a tick
    // still differ.
    return ticks ^ (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner)) * UINT64_C(0x9E3779B97F4A7C15));
}
