// The cycle collector: a synchronous trial deletion over the candidates
// (object/object.h says what it frees and what it leaves alone).
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "object/heap.h"
#include "object/object.h"
#include "object/roots.h"

namespace {

// ObjectRecord::cycle_state: a mark while a collection runs, and a flag
// that stays.
enum CycleState : uint8_t {
    Unseen = 0,   // not reached by the collection in progress (the state between collections)
    Gray = 1,     // reached and collectable: cycle_slot holds its unexplained count
    Live = 2,     // held from outside, or reached from something that is
    Outside = 3,  // never collected: a boundary the collection does not look past
    MarkBits = 3,
    HostHeld = 4,
};

inline uint8_t mark_of(const ObjectRecord *r) { return r->cycle_state & MarkBits; }
inline void set_mark(ObjectRecord *r, uint8_t mark) { r->cycle_state = (r->cycle_state & ~MarkBits) | mark; }

// Calls `visit(target)` for every reference of `o` that holds a count of
// its target: owned Object values, and the prototype link.
template <class F>
void for_each_counted_reference(ScriptObject *o, F &&visit) {
    for (Property *p = o->properties; p; p = p->next)
        if (!(p->flags & NotOwned) && is(p->value, ValueType::Object)) visit(p->value.payload.object);
    if (o->prototype) visit(o->prototype);
}

class Collection {
public:
    Collection(ObjectHeap *s, const SettleRoots &roots) : s_(s), roots_(roots) {}

    // Marks what the candidates reach and keeps what is held from outside;
    // returns the objects that only the others hold.
    std::vector<ScriptObject *> find_garbage(const std::vector<ScriptObject *> &candidates) {
        for (ScriptObject *c : candidates) reach(c);
        while (!work_.empty()) {
            ScriptObject *o = work_.back();
            work_.pop_back();
            scanned_ += RecordOf(o)->property_count;
            for_each_counted_reference(o, [&](ScriptObject *t) {
                ObjectRecord *r = reach(t);
                if (mark_of(r) == Gray) r->cycle_slot--;
            });
        }
        for (ObjectRecord *r : touched_)
            if (mark_of(r) == Gray && r->cycle_slot > 0) keep_reachable_from(r);
        std::vector<ScriptObject *> garbage;
        for (ObjectRecord *r : touched_)
            if (mark_of(r) == Gray) garbage.push_back(&r->object);
        // What the garbage holds of itself is let go without counts: the
        // whole of it goes, and none of it may be released twice.
        for (ScriptObject *o : garbage) {
            for (Property *p = o->properties; p; p = p->next)
                if (!(p->flags & NotOwned) && is(p->value, ValueType::Object) &&
                    mark_of(RecordOf(p->value.payload.object)) == Gray)
                    p->value = undefined_value();
            if (o->prototype && mark_of(RecordOf(o->prototype)) == Gray) o->prototype = nullptr;
        }
        return garbage;
    }

    // Clears the marks: the scratch counts go before anything is freed.
    void finish() {
        for (ObjectRecord *r : touched_) {
            set_mark(r, Unseen);
            r->cycle_slot = 0;
        }
    }

    // A candidate that is kept now only because the engine reaches it (or an
    // enclosing run may) can be garbage at a later collection.
    bool may_be_garbage_later(ScriptObject *o) const {
        const ObjectRecord *r = RecordOf(o);
        return o->klass != PooledClass && !(r->cycle_state & HostHeld) &&
               (r->serial < s_->settle_floor || roots_.has(o));
    }

    // The properties the collection looked at.
    int64_t scanned() const { return scanned_; }

private:
    bool collectable(ScriptObject *o) const {
        const ObjectRecord *r = RecordOf(o);
        if (o == &s_->global_record.object || o->klass == PooledClass) return false;
        if ((r->cycle_state & HostHeld) || r->serial < s_->settle_floor || r->queue_state != 0) return false;
        if (RefCountOf(o) <= 0) return false;
        if (class_of(o) == ObjectClass::Function && IsDeclaredFunction(o)) return false;
        return !roots_.has(o);
    }

    // The object's record, marked when first reached: Gray with its count
    // as the scratch count, or Outside.
    ObjectRecord *reach(ScriptObject *o) {
        ObjectRecord *r = RecordOf(o);
        if (mark_of(r) != Unseen) return r;
        touched_.push_back(r);
        if (collectable(o)) {
            set_mark(r, Gray);
            r->cycle_slot = static_cast<int32_t>(RefCountOf(o));
            work_.push_back(o);
        } else {
            set_mark(r, Outside);
        }
        return r;
    }

    void keep_reachable_from(ObjectRecord *first) {
        set_mark(first, Live);
        work_.push_back(&first->object);
        while (!work_.empty()) {
            ScriptObject *o = work_.back();
            work_.pop_back();
            for_each_counted_reference(o, [&](ScriptObject *t) {
                ObjectRecord *r = RecordOf(t);
                if (mark_of(r) != Gray) return;
                set_mark(r, Live);
                work_.push_back(t);
            });
        }
    }

    ObjectHeap *s_;
    Roots roots_;
    std::vector<ObjectRecord *> touched_;
    std::vector<ScriptObject *> work_;
    int64_t scanned_ = 0;
};

void append_candidate(ObjectHeap *s, ScriptObject *o) {
    RecordPool<ScriptObject> &list = s->cycle_candidates;
    if (list.count == list.capacity) {
        int capacity = list.capacity ? list.capacity * 2 : 256;
        auto *items = static_cast<ScriptObject **>(std::realloc(list.items, sizeof(ScriptObject *) * capacity));
        if (!items) throw std::bad_alloc();
        list.items = items;
        list.capacity = capacity;
    }
    list.items[list.count++] = o;
    RecordOf(o)->cycle_slot = list.count;
}

// Properties a collection may look at for each candidate it waited for.
constexpr int CycleScanShare = 4;

int due_at(const ObjectHeap *s) { return std::max(s->cycle_at, CycleMinimum); }

}  // namespace

void NoteCycleCandidate(ObjectHeap *s, ScriptObject *o) {
    ObjectRecord *r = RecordOf(o);
    if (r->cycle_slot || (r->cycle_state & HostHeld)) return;
    append_candidate(s, o);
    if (s->cycle_candidates.count >= due_at(s)) s->settle_due = 1;
}

void ForgetCycleCandidate(ObjectHeap *s, ObjectRecord *r) {
    RecordPool<ScriptObject> &list = s->cycle_candidates;
    int at = r->cycle_slot - 1;
    r->cycle_slot = 0;
    if (at < 0 || at >= list.count) return;
    ScriptObject *last = list.items[--list.count];
    if (last != &r->object) {
        list.items[at] = last;
        RecordOf(last)->cycle_slot = at + 1;
    }
}

bool CycleCollectionDue(const ObjectHeap *s) { return s->cycle_candidates.count >= due_at(s); }

int CollectCycles(ObjectHeap *s, const SettleRoots &roots) {
    RecordPool<ScriptObject> &list = s->cycle_candidates;
    std::vector<ScriptObject *> candidates(list.items, list.items + list.count);
    for (ScriptObject *c : candidates) RecordOf(c)->cycle_slot = 0;
    list.count = 0;

    Collection collection(s, roots);
    std::vector<ScriptObject *> garbage = collection.find_garbage(candidates);
    collection.finish();
    for (ScriptObject *c : candidates)
        if (collection.may_be_garbage_later(c)) append_candidate(s, c);
    // The next collection waits for new candidates in proportion to the
    // properties this one looked at: a large live structure that candidates
    // lead into is looked at again only after many more of them.
    int64_t wait = std::max<int64_t>(CycleMinimum, collection.scanned() / CycleScanShare);
    s->cycle_at = static_cast<int>(std::min<int64_t>(list.count + wait, 1 << 30));
    ReclaimGarbage(s, garbage, roots);
    return static_cast<int>(garbage.size());
}

void KeepForHost(ScriptObject *o) {
    if (o) RecordOf(o)->cycle_state |= HostHeld;
}
