// What a settle or a collection must keep because the engine reaches it
// without counts: the objects and records its operand stack points at, and
// the functions whose bodies are running.
#pragma once

#include <algorithm>
#include <vector>

#include "object/heap.h"
#include "object/object.h"

// The roots, sorted for lookups.
class Roots {
public:
    explicit Roots(const SettleRoots &roots) {
        for (const Value &v : roots.stack) add_value(v);
        for (const Value &v : roots.extra) add_value(v);
        for (ScriptObject *f : roots.running)
            if (f) items_.push_back(f);
        std::sort(items_.begin(), items_.end());
    }
    bool has(const void *p) const { return std::binary_search(items_.begin(), items_.end(), p); }

private:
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
};
