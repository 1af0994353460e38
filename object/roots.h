// What a settle or a collection must keep because the engine reaches it
// without counts: the objects and records its operand stack points at, and
// the functions whose bodies are running.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "object/heap.h"
#include "object/object.h"

// The roots, sorted for lookups, behind a filter of their addresses: a
// settle asks about every record it reclaims, and most are no root.
class Roots {
public:
    explicit Roots(const SettleRoots &roots) {
        for (const Value &v : roots.stack) add_value(v);
        for (const Value &v : roots.extra) add_value(v);
        for (ScriptObject *f : roots.running)
            if (f) items_.push_back(f);
        std::sort(items_.begin(), items_.end());
        for (const void *p : items_) filter_[bit_of(p) / 64] |= uint64_t{1} << (bit_of(p) % 64);
    }
    bool has(const void *p) const {
        if (!(filter_[bit_of(p) / 64] >> (bit_of(p) % 64) & 1)) return false;
        return std::binary_search(items_.begin(), items_.end(), p);
    }

private:
    static constexpr size_t FilterBits = 1024;
    static size_t bit_of(const void *p) {
        auto a = reinterpret_cast<uintptr_t>(p);
        return (a >> 4 ^ a >> 14) % FilterBits;
    }

    void add_value(const Value &v) {
        if (is(v, ValueType::Object)) {
            items_.push_back(v.payload.object);
            return;
        }
        // A Reference keeps its record and the record's owner; bindings hold
        // References to argument slots, so the chain is followed.
        const Value *at = &v;
        for (int step = 0; step < ReferenceChainLimit && is(*at, ValueType::Reference); step++) {
            Property *p = at->payload.property;
            items_.push_back(p);
            if (p->owner) items_.push_back(p->owner);
            at = &p->value;
        }
    }

    std::vector<const void *> items_;
    uint64_t filter_[FilterBits / 64] = {};
};
