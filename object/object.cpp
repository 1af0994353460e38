#include "object/object.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <algorithm>
#include <vector>

#include "object/heap.h"
#include "object/roots.h"
#include "platform/heap_block.h"

const char EmptyName[] = "";

namespace {

// Where an object stands in deferred release (ObjectRecord::queue_state).
enum QueueState : int8_t {
    NotQueued = 0,
    Queued = 1,     // in the pending list, or in a worklist being drained
    Sorted = 2,     // seen by the settle in progress (later copies are skipped)
};

// What ObjectRecord::shaped says: made by PushShapedScope, or by
// PushShapedBlock with ShapedBlock + its number of bindings.
constexpr uint8_t ShapedScope = 1, ShapedBlock = 2;

// A literal, so the linker merges it with every other "#RefCount" and most
// compares of the name are pointer compares.
const char *const RefCountName = "#RefCount";

inline bool same_name(const char *a, const char *b) { return SameName(a, b); }

// The list of `r` changed: lookups remembered in it no longer hold, and a
// name found along a chain it has been on must be looked for again.
inline void list_changed(ObjectHeap *s, ObjectRecord *r) {
    r->list_version++;
    if (r->chain_member) s->chain_epoch++;
}

// `o` joins a scope chain: names found along the chain before may now be
// bound elsewhere.
inline void joins_chain(ObjectHeap *s, ScriptObject *o) {
    RecordOf(o)->chain_member = 1;
    s->chain_epoch++;
}

template <class T>
T *pool_take(RecordPool<T> &pool) {
    if (pool.count == 0) return nullptr;
    return pool.items[--pool.count];
}

// Gives a record back; returns false when the pool is full and the caller
// must free the record instead.
template <class T>
inline bool pool_give(RecordPool<T> &pool, T *record, int growth, int limit) {
    if (pool.count < pool.capacity && pool.count < limit) [[likely]] {
        pool.items[pool.count++] = record;
        return true;
    }
    if (pool.count >= limit) return false;
    if (pool.count == pool.capacity) {
        int capacity = pool.capacity + growth;
        if (pool.capacity >= 4096) capacity = pool.capacity * 2;  // long lists grow geometrically
        if (capacity > limit) capacity = limit;
        T **items = static_cast<T **>(std::realloc(pool.items, sizeof(T *) * capacity));
        if (!items) return false;
        pool.items = items;
        pool.capacity = capacity;
    }
    pool.items[pool.count++] = record;
    return true;
}

// Appends to a list that has no cap.
template <class T>
void list_append(RecordPool<T> &list, T *record) {
    if (!pool_give(list, record, 64, std::numeric_limits<int>::max())) throw std::bad_alloc();
}

// Appends to a pending list; past the settle threshold the engine settles
// before its next instruction.
template <class T>
void pend(ObjectHeap *s, RecordPool<T> &list, T *record) {
    list_append(list, record);
    if (s->pending_objects.count + s->pending_properties.count >= s->settle_at) s->settle_due = 1;
}

void reset_property(Property *p) {
    p->flags = 0;
    p->name = const_cast<char *>(EmptyName);
    p->value = undefined_value();
    p->next = nullptr;
    p->owner = nullptr;
}

PropertyRecord *record_of(Property *p) {
    return reinterpret_cast<PropertyRecord *>(reinterpret_cast<char *>(p) - offsetof(PropertyRecord, property));
}

// Every object is allocated inside an ObjectRecord whose links chain the
// Script's live objects, so that freeing the Script reclaims objects that
// only cycles keep alive.
ObjectRecord *record_of(ScriptObject *o) { return RecordOf(o); }

// The list's index goes (the list was emptied, or names changed in place);
// a long list builds a new one when it is next looked up.
void drop_index(ObjectRecord *r) {
    if (!r->index) return;
    FreePropertyIndex(r->index);
    r->index = nullptr;
}

// A pool ran dry: settle soon if objects were queued since the last settle.
void pool_ran_dry(ObjectHeap *s) {
    if (s->pending_objects.count > s->settled_objects) s->settle_due = 1;
}

// A record's memory goes back to the allocator unless it came from the
// block; one carved from a slab waits for reuse.  Either way it no longer
// counts as held.
void free_record(ObjectHeap *s, Property *p) {
    if (record_of(p)->in_block) return;
    CountHeldBytes(s, -static_cast<int64_t>(sizeof(PropertyRecord)));
    if (record_of(p)->in_slab) {
        p->next = s->spare_records;
        s->spare_records = p;
        return;
    }
    std::free(record_of(p));
}

// A record of its own: a spare one, else carved from the newest slab (a
// new one when it is used up).  Builds with TAMSEL_NO_POOLS allocate each
// record alone, so that a stale pointer to one is reported at once.
PropertyRecord *carve_record(ObjectHeap *s) {
    PropertyRecord *r;
#ifndef TAMSEL_NO_POOLS
    if (Property *spare = s->spare_records) {
        s->spare_records = spare->next;
        r = record_of(spare);
    } else {
        if (!s->record_slabs || s->record_slab_used == RecordSlabSize) {
            auto *slab = static_cast<RecordSlab *>(std::malloc(sizeof(RecordSlab)));
            if (!slab) throw std::bad_alloc();
            slab->next = s->record_slabs;
            s->record_slabs = slab;
            s->record_slab_used = 0;
        }
        r = &s->record_slabs->records[s->record_slab_used++];
    }
    r->in_slab = 1;
#else
    r = static_cast<PropertyRecord *>(std::malloc(sizeof(PropertyRecord)));
    if (!r) throw std::bad_alloc();
    r->in_slab = 0;
#endif
    r->in_block = 0;
    CountHeldBytes(s, sizeof(PropertyRecord));
    return r;
}

// A text counts as held while a property owns it (ObjectHeap::memory_held),
// with the size of its heap block: every owned text is one.
inline int64_t text_bytes(const char *text) { return static_cast<int64_t>(heap_block_size(text)); }

Property *new_property(ObjectHeap *s) {
    Property *p = pool_take(s->free_properties);
    if (!p) {
        pool_ran_dry(s);
        PropertyRecord *r;
        if (s->record_block && s->record_block_used < s->record_block_size) {
            r = &s->record_block[s->record_block_used++];
            r->in_block = 1;
            r->in_slab = 0;
        } else {
            r = carve_record(s);
        }
        p = &r->property;
    }
    record_of(p)->serial = ++s->allocation_serial;
    record_of(p)->name_interned = 0;
    return p;
}

// The filters of lookups, as types of their own so that each lookup is
// compiled with its test inline.
constexpr auto any = [](const Property *) { return true; };
constexpr auto visible = [](const Property *p) { return !(p->flags & Internal); };
constexpr auto internal = [](const Property *p) { return (p->flags & Internal) != 0; };

// The first own property of `o` named `name` that `wanted` accepts.  A long
// list is looked up past its newest few properties in its index, whose entry
// is the first of its name in list order: the answer for an unfiltered
// lookup, and for a filtered one when no name repeats.
template <class F>
Property *find_own_where(const char *name, ScriptObject *o, F wanted) {
    constexpr bool unfiltered = std::is_same_v<F, decltype(any)>;
    if (!MayHoldName(o, name)) return nullptr;
    Property *p = o->properties;
    if (record_of(o)->property_count >= IndexedListLength) {
        for (int k = 0; p && k < ListHeadScanned; p = p->next, k++)
            if (wanted(p) && same_name(p->name, name)) return p;
        if (const PropertyIndex *index = ListIndex(o); p && (unfiltered || index->duplicates == 0)) {
            Property *found = IndexFind(index, name);
            return found && wanted(found) ? found : nullptr;
        }
    }
    for (; p; p = p->next)
        if (wanted(p) && same_name(p->name, name)) return p;
    return nullptr;
}

// The object's count record.  Counts change on every store, so the record is
// remembered once found, and forgotten when it leaves the list.
Property *own_count_property(const ScriptObject *object) {
    auto *o = const_cast<ScriptObject *>(object);
    ObjectRecord *r = record_of(o);
    if (!r->count) r->count = find_own_where(RefCountName, o, internal);
    return r->count;
}

// Drops one count (never below zero); true when the object has no count left
// and must be cleared.
bool drop_count(ObjectHeap *s, ScriptObject *o) {
    if (!o || o == &s->global_record.object || o->klass == PooledClass) return false;
    Property *c = own_count_property(o);
    if (c && is(c->value, ValueType::Number)) {
        if (c->value.payload.number > 0) c->value.payload.number -= 1.0;
        if (c->value.payload.number > 0) {
            // Still held: perhaps only by a cycle.
            if (!record_of(o)->cycle_slot) NoteCycleCandidate(s, o);
            return false;
        }
    }
    return true;
}

// Objects whose count reached zero, cleared one after another so that a long
// chain never recurses on the native stack.  An object is never in it twice.
class Worklist {
public:
    void push(ScriptObject *o) {
        ObjectRecord *r = record_of(o);
        if (r->queue_state != NotQueued) return;
        r->queue_state = Queued;
        push_unchecked(o);
    }
    void push_unchecked(ScriptObject *o) {
        if (count_ < Inline) inline_[count_++] = o;
        else overflow_.push_back(o);
    }
    bool empty() const { return count_ == 0 && overflow_.empty(); }
    ScriptObject *pop() {
        ScriptObject *o = nullptr;
        if (!overflow_.empty()) {
            o = overflow_.back();
            overflow_.pop_back();
        } else if (count_) {
            o = inline_[--count_];
        }
        if (o) record_of(o)->queue_state = NotQueued;
        return o;
    }

private:
    static constexpr int Inline = 32;
    ScriptObject *inline_[Inline];
    int count_ = 0;
    std::vector<ScriptObject *> overflow_;
};

// The state of one settle or release: what must stay, and what is reclaimed.
struct Sweep {
    const Roots *roots = nullptr;  // a settle: what the stack reaches stays
    uint64_t floor = 0;            // with roots: older records stay; without: older objects are queued
    Worklist work;

    template <class Record>
    bool keeps(Record *record) const {
        return record_of(record)->serial < floor || (roots && roots->has(record));
    }
};

bool deferring(const ObjectHeap *s) { return s->native_depth > 0 || s->run_suspended; }

void queue_object(ObjectHeap *s, ScriptObject *o) {
    ObjectRecord *r = record_of(o);
    if (r->queue_state != NotQueued) return;
    r->queue_state = Queued;
    pend(s, s->pending_objects, o);
}

// An object whose count reached zero: cleared by the sweep, or queued while
// a run may still point at it.
void object_dropped(ObjectHeap *s, ScriptObject *o, Sweep *sweep) {
    if (!sweep) queue_object(s, o);
    else sweep->work.push(o);
}

// Cached pointers to global properties must never outlive their records.
// Remembered pointers to records must never outlive them.
void forget_cached_slots(ObjectHeap *s) { s->records_freed++; }

void recycle_property(ObjectHeap *s, Property *p) {
    reset_property(p);
    if (!pool_give(s->free_properties, p, PropertyPoolGrowth, PropertyPoolLimit)) {
        forget_cached_slots(s);
        free_record(s, p);
    }
}

// Frees an owned Code payload, by its maker's release when it has one.
void release_code(ObjectHeap *s, const Property *p) {
    ForgetCodeNote(s, p->value.payload.code);
    if (!(p->flags & ForeignCode)) std::free(p->value.payload.code);
    else if (s->release_foreign_code) s->release_foreign_code(p->value.payload.code);
}

// Whether a value holds what a release frees or uncounts.
inline bool holds_something(const Value &v) {
    return is(v, ValueType::Object) || is(v, ValueType::String) || is(v, ValueType::Code);
}

// Releases what the property holds (not its name).
void release_contents(ObjectHeap *s, Property *p, Sweep *sweep) {
    if (!(p->flags & NotOwned)) {
        switch (type_of(p->value)) {
            case ValueType::Object:
                if (drop_count(s, p->value.payload.object)) object_dropped(s, p->value.payload.object, sweep);
                break;
            case ValueType::String:
                CountHeldBytes(s, -text_bytes(p->value.payload.text));
                std::free(p->value.payload.text);
                break;
            case ValueType::Code:
                release_code(s, p);
                break;
            default:
                break;
        }
    }
}

// Frees the name (when owned) and recycles the record.
void finish_property(ObjectHeap *s, Property *p) {
    if (NameIsOwned(p)) std::free(p->name);
    recycle_property(s, p);
}

// A record out of its list that the stack may still reach: it keeps its name,
// owner and successor until a settle finds nothing pointing at it.
void detach_property(ObjectHeap *s, Property *p) {
    p->value = undefined_value();
    p->flags = (p->flags & NameOwned) | NotOwned | Detached | (p->flags & (ReadOnly | Internal));
    pend(s, s->pending_properties, p);
}

// Detaches and releases everything the object holds.  With a sweep, records
// it keeps are detached and queued instead of recycled (the object goes, so
// writes through them are dropped); without one (a live object cleared while
// a run may point into it) every record is.
void clear_into(ObjectHeap *s, ScriptObject *o, Sweep *sweep) {
    Property *p = o->properties;
    ScriptObject *proto = o->prototype;
    o->properties = nullptr;
    o->prototype = nullptr;
    set_class(o, ObjectClass::None);
    record_of(o)->property_count = 0;
    record_of(o)->name_filter = 0;
    list_changed(s, record_of(o));
    record_of(o)->count = nullptr;
    drop_index(record_of(o));
    // The records of an object the sweep does not keep are no older than it.
    // (The global object lives in the heap itself, outside any record.)
    bool may_keep = !sweep || sweep->roots || (o != &s->global_record.object && record_of(o)->serial < sweep->floor);
    while (p) {
        Property *next = p->next;
        release_contents(s, p, sweep);
        if (may_keep && (!sweep || sweep->keeps(p))) {
            if (sweep) p->owner = nullptr;
            detach_property(s, p);
        } else {
            finish_property(s, p);
        }
        p = next;
    }
    if (proto && drop_count(s, proto)) object_dropped(s, proto, sweep);
}

void link_live(ObjectHeap *s, ObjectRecord *r) {
    r->previous = nullptr;
    r->next = s->live_objects;
    if (r->next) r->next->previous = r;
    s->live_objects = r;
}

// An object's life starts (made, or brought back from a pool): it joins the
// live objects with a fresh serial, unqueued, unmarked, its list at version 0.
void begin_life(ObjectHeap *s, ObjectRecord *r) {
    link_live(s, r);
    r->serial = ++s->allocation_serial;
    r->queue_state = NotQueued;
    r->cycle_state = 0;
    r->chain_member = 0;
    r->list_version = 0;
}

void unlink_live(ObjectHeap *s, ObjectRecord *r) {
    if (r->cycle_slot) ForgetCycleCandidate(s, r);
    if (r->previous) r->previous->next = r->next;
    else if (s->live_objects == r) s->live_objects = r->next;
    if (r->next) r->next->previous = r->previous;
    r->previous = r->next = nullptr;
}

// Keeps a released shaped scope (now in `pool`) for reuse.  The records
// before its `bindings` oldest, newer than the shape, are released and
// recycled; what the bindings hold is released, and they return to the
// shape's `flags` (oldest first; none: 0).
[[gnu::always_inline]] inline void keep_bindings(ObjectHeap *s, ScriptObject *o, int bindings, const uint32_t *flags,
                                                 Sweep &sweep) {
    ObjectRecord *r = record_of(o);
    Property *p = o->properties;
    if (int newer = static_cast<int>(r->property_count) - bindings - 1; newer > 0) {
        for (Property *next; newer > 0; p = next, newer--) {
            next = p->next;
            release_contents(s, p, &sweep);
            finish_property(s, p);
        }
        o->properties = p;
        r->property_count = static_cast<uint32_t>(bindings) + 1;
        list_changed(s, r);
    }
    for (int k = bindings; k > 0; p = p->next, k--) {
        if (!(p->flags & NotOwned) && holds_something(p->value)) release_contents(s, p, &sweep);
        p->value = null_value();
        p->flags = flags ? flags[k - 1] : 0;
    }
    unlink_live(s, r);
    o->klass = PooledClass;
}

// A released shaped scope whose list is still exactly its shape, and whose
// records the sweep would all recycle, keeps its records for reuse: what
// they hold is released and they return to the shape's flags.  False when
// it cannot be kept (it is then cleared as any other object).
bool keep_shaped(ObjectHeap *s, ScriptObject *o, Sweep &sweep) {
    const ScopeShape *shape = s->spare_shape;
    ObjectRecord *r = record_of(o);
    if (!shape || s->spare_scopes.count >= SpareScopeLimit || r->index || o->prototype ||
        r->property_count != static_cast<uint32_t>(shape->count) + 1)
        return false;
    int k = shape->count;
    for (Property *p = o->properties; p; p = p->next) {
        if (sweep.keeps(p) || p->owner != o) return false;
        if (k == 0 ? (p->name != RefCountName || p != r->count) : p->name != shape->names[k - 1]) return false;
        k--;
    }
    // A pool that cannot grow leaves the object to be cleared as any other.
    if (!pool_give(s->spare_scopes, o, SpareScopeLimit, SpareScopeLimit)) return false;
    keep_bindings(s, o, shape->count, shape->flags, sweep);
    return true;
}

// A released block made by PushShapedBlock keeps its oldest bindings, as
// many as it was made with, when they are still plain run-time bindings
// (interned names it does not own, no owner) that the sweep would recycle,
// followed only by its count: newer records are released, and so is what
// the bindings hold.  Which names they have does not matter: the next block
// renames them.  False when it cannot be kept.
bool keep_block(ObjectHeap *s, ScriptObject *o, Sweep &sweep) {
    ObjectRecord *r = record_of(o);
    int bindings = r->shaped - ShapedBlock;
    if (bindings < 0 || bindings > ShapedBlockLimit || s->spare_blocks[bindings].count >= SpareBlockLimit ||
        r->index || o->prototype || r->property_count < static_cast<uint32_t>(bindings) + 1)
        return false;
    int newer = static_cast<int>(r->property_count) - bindings - 1;
    int k = 0;
    for (Property *p = o->properties; p; p = p->next, k++) {
        if (sweep.keeps(p)) return false;
        if (k < newer) continue;
        if (k == newer + bindings) {
            if (p != r->count || p->next) return false;
        } else if (p->owner || NameIsOwned(p) || !PropertyRecordOf(p)->name_interned) {
            return false;
        }
    }
    if (!pool_give(s->spare_blocks[bindings], o, SpareBlockLimit, SpareBlockLimit)) return false;
    keep_bindings(s, o, bindings, nullptr, sweep);
    return true;
}

void recycle_object(ObjectHeap *s, ScriptObject *o) {
    o->klass = PooledClass;
    drop_index(record_of(o));
    unlink_live(s, record_of(o));
    if (!pool_give(s->free_objects, o, ObjectPoolGrowth, ObjectPoolLimit)) {
        CountHeldBytes(s, -static_cast<int64_t>(sizeof(ObjectRecord)));
        std::free(record_of(o));
    }
}

// Clears and recycles what the sweep's worklist holds; with roots, an object
// that must stay goes back to the pending list.
void drain(ObjectHeap *s, Sweep &sweep) {
    while (ScriptObject *o = sweep.work.pop()) {
        if (o == &s->global_record.object || o->klass == PooledClass) continue;
        if (sweep.keeps(o)) {
            queue_object(s, o);
            continue;
        }
        if (uint8_t shaped = record_of(o)->shaped) {
            if (shaped == ShapedScope ? keep_shaped(s, o, sweep) : keep_block(s, o, sweep)) continue;
        }
        clear_into(s, o, &sweep);
        recycle_object(s, o);
    }
}

// Shaping leaves a scope's list at version 0 (see PushShapedScope): while
// only prepends have changed the list since, its version equals the number
// of records prepended, and any other change (a removal, a rename) leaves
// the version further ahead than that.  Then the shape's records are as
// shaping left them, and every record is younger than the scope.
bool only_prepended_since_shaping(const ObjectRecord *r, int shaped_length) {
    uint32_t length = static_cast<uint32_t>(shaped_length);
    return r->property_count >= length && r->list_version == r->property_count - length;
}

// The release of a call's scope by the chain that holds its only count, in
// one pass: what keep_shaped or keep_block would do after the count dropped,
// without the worklist and without checking what only prepends have left
// alone.  False, with nothing done, when the scope needs the general path.
[[gnu::always_inline]] inline bool keep_scope_at_once(ObjectHeap *s, ScriptObject *o, uint64_t since) {
    ObjectRecord *r = record_of(o);
    Property *c = r->count;
    if (!r->shaped || !c || r->queue_state != NotQueued || r->cycle_slot || r->index || o->prototype ||
        !is(c->value, ValueType::Number) || c->value.payload.number != 1)
        return false;
    bool defer = deferring(s);
    if (defer && r->serial < since) return false;
    int bindings;
    const uint32_t *flags = nullptr;
    RecordPool<ScriptObject> *pool;
    int limit;
    if (r->shaped == ShapedScope) {
        const ScopeShape *shape = s->spare_shape;
        if (!shape || r->property_count != static_cast<uint32_t>(shape->count) + 1) return false;
        bindings = shape->count;
        flags = shape->flags;
        pool = &s->spare_scopes;
        limit = SpareScopeLimit;
    } else {
        bindings = r->shaped - ShapedBlock;
        if (bindings > ShapedBlockLimit) return false;
        pool = &s->spare_blocks[bindings];
        limit = SpareBlockLimit;
    }
    if (!only_prepended_since_shaping(r, bindings + 1) || pool->count >= limit || !pool_give(*pool, o, limit, limit))
        return false;
    c->value.payload.number = 0;
    Sweep sweep;
    if (defer) sweep.floor = since;
    keep_bindings(s, o, bindings, flags, sweep);
    if (!sweep.work.empty()) drain(s, sweep);
    return true;
}

}  // namespace

char *StrDup(const char *text) {
    if (!text) text = "";
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(n));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text, n);
    return copy;
}

char *StrDup(ObjectHeap *, const char *text) { return StrDup(text); }

char *StrDup(const char *text, size_t length) {
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

ScriptObject *AllocObject(ObjectHeap *s) {
    ScriptObject *o = pool_take(s->free_objects);
    ObjectRecord *r;
    if (o) {
        r = record_of(o);
        set_class(o, ObjectClass::None);
    } else {
        pool_ran_dry(s);
        r = static_cast<ObjectRecord *>(std::malloc(sizeof(ObjectRecord)));
        if (!r) throw std::bad_alloc();
        CountHeldBytes(s, sizeof(ObjectRecord));
        o = &r->object;
        set_class(o, ObjectClass::Object);
    }
    begin_life(s, r);
    r->shaped = 0;
    r->cycle_slot = 0;
    r->property_count = 0;
    r->name_filter = 0;
    r->index = nullptr;
    r->count = nullptr;
    o->prototype = nullptr;
    o->properties = nullptr;
    return o;
}

void FreeLiveObjects(ObjectHeap *s) {
    forget_cached_slots(s);
    // Whatever is still alive is held only by cycles (or by a host that never
    // released it): free the contents without following references.
    drop_index(&s->global_record);
    while (ObjectRecord *r = s->live_objects) {
        unlink_live(s, r);
        drop_index(r);
        Property *p = r->object.properties;
        while (p) {
            Property *next = p->next;
            if (!(p->flags & NotOwned)) {
                if (is(p->value, ValueType::String)) std::free(p->value.payload.text);
                else if (is(p->value, ValueType::Code)) release_code(s, p);
            }
            if (NameIsOwned(p)) std::free(p->name);
            free_record(s, p);
            p = next;
        }
        std::free(r);
    }
}

void ReleaseObject(ObjectHeap *s, ScriptObject *o) { ReleaseMadeSince(s, o, std::numeric_limits<uint64_t>::max()); }

void ReleaseMadeSince(ObjectHeap *s, ScriptObject *o, uint64_t since) {
    if (!s || !drop_count(s, o)) return;
    bool defer = deferring(s);
    if (defer && (record_of(o)->serial < since || record_of(o)->queue_state != NotQueued)) {
        queue_object(s, o);
        return;
    }
    Sweep sweep;
    if (defer) sweep.floor = since;
    sweep.work.push(o);
    drain(s, sweep);
}

void DropCountKeepingObject(ObjectHeap *s, ScriptObject *o) {
    if (!o || o == &s->global_record.object || o->klass == PooledClass) return;
    Property *c = own_count_property(o);
    if (!c || !is(c->value, ValueType::Number) || c->value.payload.number <= 0) return;
    c->value.payload.number -= 1.0;
    if (c->value.payload.number > 0 && !record_of(o)->cycle_slot) NoteCycleCandidate(s, o);
    // A queued object that is kept this way is no longer a candidate: its
    // entry in the pending list is skipped.
    if (c->value.payload.number <= 0 && record_of(o)->queue_state == Queued) record_of(o)->queue_state = NotQueued;
}

void RetainObjectGeneral(ObjectHeap *s, ScriptObject *o) {
    if (!o || o == &s->global_record.object || o->klass == PooledClass) return;
    Property *c = own_count_property(o);
    if (c && is(c->value, ValueType::Number)) {
        c->value.payload.number += 1.0;
        return;
    }
    record_of(o)->count = PrependProperty(s, RefCountName, number_value(1), HiddenCountFlags, o);
}

void StartCountAtZero(ObjectHeap *s, ScriptObject *o) {
    record_of(o)->count = PrependProperty(s, RefCountName, number_value(0), HiddenCountFlags, o);
}

double RefCountOf(const ScriptObject *o) {
    Property *c = own_count_property(o);
    return c && is(c->value, ValueType::Number) ? c->value.payload.number : -1;
}

void ClearObject(ObjectHeap *s, ScriptObject *o) {
    if (!o) return;
    if (deferring(s)) {
        clear_into(s, o, nullptr);
        return;
    }
    Sweep sweep;
    clear_into(s, o, &sweep);
    drain(s, sweep);
}

Property *AllocProperty(ObjectHeap *s) {
    Property *p = new_property(s);
    reset_property(p);
    return p;
}

void ReleaseProperty(ObjectHeap *s, Property *p) {
    if (!p || (p->flags & Detached)) return;
    if (deferring(s)) {
        release_contents(s, p, nullptr);
        detach_property(s, p);
        return;
    }
    Sweep sweep;
    release_contents(s, p, &sweep);
    finish_property(s, p);
    drain(s, sweep);
}

void SettleReleases(ObjectHeap *s, const SettleRoots &settle_roots) {
    // Only what was queued since the innermost entry began is looked at: what
    // was queued before is older than its floor anyway.
    int first_object = std::min(s->settle_mark_objects, s->pending_objects.count);
    int first_property = std::min(s->settle_mark_properties, s->pending_properties.count);
    s->settle_due = 0;
    if (first_object == s->pending_objects.count && first_property == s->pending_properties.count) return;
    Roots roots(settle_roots);
    Sweep sweep;
    sweep.roots = &roots;
    sweep.floor = s->settle_floor;

    // Sort the pending objects first, before anything is freed: copies of an
    // entry and entries given up since (a count taken again, or kept as a
    // temporary) are skipped, what must stay is queued again.
    std::vector<ScriptObject *> objects(s->pending_objects.items + first_object,
                                        s->pending_objects.items + s->pending_objects.count);
    s->pending_objects.count = first_object;
    std::vector<ScriptObject *> kept;
    for (ScriptObject *o : objects) {
        ObjectRecord *r = record_of(o);
        if (r->queue_state != Queued) continue;
        r->queue_state = Sorted;
        if (RefCountOf(o) > 0) {
            r->queue_state = NotQueued;
        } else if (sweep.keeps(o)) {
            kept.push_back(o);
        } else {
            sweep.work.push_unchecked(o);
        }
    }
    for (ScriptObject *o : kept) {
        record_of(o)->queue_state = NotQueued;
        queue_object(s, o);
    }

    // A detached record may have been written since (a native that held
    // it), so what it holds is released with it.
    std::vector<Property *> properties(s->pending_properties.items + first_property,
                                       s->pending_properties.items + s->pending_properties.count);
    s->pending_properties.count = first_property;
    for (Property *p : properties) {
        if (sweep.keeps(p)) {
            list_append(s->pending_properties, p);
        } else {
            release_contents(s, p, &sweep);
            finish_property(s, p);
        }
    }
    drain(s, sweep);
    // The next settle waits until the pending lists have grown well past
    // what had to stay, so that records which stay are not sorted over and
    // over, and past the stack that has to be scanned.
    int left = (s->pending_objects.count - first_object) + (s->pending_properties.count - first_property);
    s->settle_at = s->pending_objects.count + s->pending_properties.count + SettleMinimum + 2 * left +
                   static_cast<int>(settle_roots.stack.size() / 2);
    s->settled_objects = s->pending_objects.count;
    s->settle_due = 0;
}

void ReclaimGarbage(ObjectHeap *s, std::span<ScriptObject *const> garbage, const SettleRoots &settle_roots) {
    Roots roots(settle_roots);
    Sweep sweep;
    sweep.roots = &roots;
    sweep.floor = s->settle_floor;
    // Nothing outside the garbage counts it any more: each is cleared as an
    // object whose count reached zero, releasing what it holds outside.
    for (ScriptObject *o : garbage) {
        if (Property *c = own_count_property(o)) c->value.payload.number = 0;
        sweep.work.push(o);
    }
    drain(s, sweep);
}

char *ElementName(int64_t index) {
    if (index >= 0 && index < SharedElementNames) return const_cast<char *>(SharedElementTexts.text[index]);
    return StrDup(IndexName(index).text);
}

bool NameIsOwned(const Property *p) {
    const char *n = p->name;
    if (!n || n == EmptyName || SharedElementIndex(n) >= 0 || PropertyRecordOf(p)->name_interned) return false;
    return (p->flags & NameOwned) || (n[0] >= '0' && n[0] <= '9');
}

bool IsDeclaredFunctionSearched(const ScriptObject *o) {
    // "#exec" is always an own property of a function made at run time.
    for (Property *p = o->properties; p; p = p->next)
        if ((p->flags & Internal) && same_name(p->name, "#exec")) return false;
    return true;
}

Property *FindOwnPropertyInLongList(const char *name, ScriptObject *o) { return find_own_where(name, o, any); }

PropertyIndex *IndexOfList(ScriptObject *o) {
    ObjectRecord *r = record_of(o);
    if (!r->index) r->index = BuildPropertyIndex(o->properties, r->property_count);
    return r->index;
}

void PropertyLeftList(ObjectHeap *s, ScriptObject *o, Property *p) {
    ObjectRecord *r = record_of(o);
    r->property_count--;
    list_changed(s, r);
    if (r->count == p) r->count = nullptr;
    if (r->index) IndexRemoved(r->index, p, o->properties);
}

bool UnlinkProperty(ObjectHeap *s, ScriptObject *o, Property *p) {
    for (Property **link = &o->properties; *link; link = &(*link)->next) {
        if (*link == p) {
            *link = p->next;
            PropertyLeftList(s, o, p);
            return true;
        }
    }
    return false;
}

namespace {

// A rename leaves the list's caches behind: the index is rebuilt when next
// needed, the count record found again.
void forget_list_caches(ObjectHeap *s, ScriptObject *o) {
    if (!o) return;
    list_changed(s, record_of(o));
    record_of(o)->name_filter = ~uint64_t{0};
    drop_index(record_of(o));
    record_of(o)->count = nullptr;
}

}  // namespace

void RenameProperty(ObjectHeap *s, Property *p, char *name) {
    forget_list_caches(s, p->owner);
    if (NameIsOwned(p)) std::free(p->name);
    record_of(p)->name_interned = 0;
    p->name = name;
}

void SwapPropertyNames(ObjectHeap *s, Property *a, Property *b) {
    forget_list_caches(s, a->owner);
    forget_list_caches(s, b->owner);
    std::swap(a->name, b->name);
    record_of(a)->name_interned = record_of(b)->name_interned = 0;
}

Property *FindProperty(const char *name, ScriptObject *o) {
    for (; o; o = o->prototype)
        if (Property *p = FindOwnProperty(name, o)) return p;
    return nullptr;
}

Property *FindVisibleProperty(const char *name, ScriptObject *o) {
    if (!o || name[0] == '#') return nullptr;
    if (Property *p = find_own_where(name, o, visible)) return p;
    return FindProperty(name, o->prototype);
}

namespace {

// The index of a list too short for a whole one: an array read by element
// gets one of its elements when it has a few; other lists are scanned.
const PropertyIndex *short_list_index(ScriptObject *o) {
    ObjectRecord *r = record_of(o);
    if (!r->index && class_of(o) == ObjectClass::Array && r->property_count >= ElementIndexedListLength)
        r->index = BuildElementIndex(o->properties);
    return r->index;
}

}  // namespace

Property *FindVisibleElement(uint32_t element, ScriptObject *o) {
    if (!o) return nullptr;
    // With no repeated names, the table's entry is the own answer.
    bool own_known = false;
    const PropertyIndex *index =
        record_of(o)->property_count >= IndexedListLength ? ListIndex(o) : short_list_index(o);
    if (index) {
        Property *p = IndexFindElement(index, element, own_known);
        own_known = own_known && index->duplicates == 0;
        if (own_known && p && visible(p)) return p;
    }
    // Only an element past the shared names has its name written out.
    char formatted[24];
    const char *name = element < SharedElementNames ? SharedElementTexts.text[element] : formatted;
    if (element >= SharedElementNames) FormatDecimal(formatted, element);
    return own_known ? FindProperty(name, o->prototype) : FindVisibleProperty(name, o);
}

Property *FindOwnElement(uint32_t element, ScriptObject *o) {
    if (!o) return nullptr;
    const PropertyIndex *index =
        record_of(o)->property_count >= IndexedListLength ? ListIndex(o) : short_list_index(o);
    if (index) {
        // The table's entry is the first record of the name in list order.
        bool known = false;
        Property *p = IndexFindElement(index, element, known);
        if (known) return p;
    }
    char formatted[24];
    const char *name = element < SharedElementNames ? SharedElementTexts.text[element] : formatted;
    if (element >= SharedElementNames) FormatDecimal(formatted, element);
    return FindOwnProperty(name, o);
}

Property *FindOwnLength(ScriptObject *o) {
    if (!o) return nullptr;
    if (const PropertyIndex *index = ListIndex(o)) return index->length;
    return FindOwnProperty("length", o);
}

Property *FindInternalProperty(const char *name, ScriptObject *o) {
    for (; o; o = o->prototype)
        if (Property *p = find_own_where(name, o, internal)) return p;
    return nullptr;
}

int HasVisibleProperty(const char *name, ScriptObject *o) {
    if (name[0] == '#') return 0;
    for (; o; o = o->prototype)
        if (find_own_where(name, o, visible)) return 1;
    return 0;
}

Value GetValueByName(const char *name, ScriptObject *o) {
    Property *p = FindProperty(name, o);
    return p ? p->value : null_value();
}

int CanPut(const char *name, ScriptObject *o) {
    Property *p = FindProperty(name, o);
    return p && (p->flags & ReadOnly) ? 0 : 1;
}

Property *PrependProperty(ObjectHeap *s, const char *name, Value value, uint32_t flags, ScriptObject *o) {
    // Every field is written below, so the record is not reset first.
    Property *p = new_property(s);
    p->flags = flags;
    p->name = const_cast<char *>(name);
    p->value = value;
    if (is(value, ValueType::String) && !(flags & NotOwned)) CountHeldBytes(s, text_bytes(value.payload.text));
    p->owner = o;
    p->next = o->properties;
    o->properties = p;
    ObjectRecord *r = record_of(o);
    r->property_count++;
    list_changed(s, r);
    r->name_filter |= NameFilterBit(name);
    if (r->index) {
        // A list grown long gets a whole index in place of one of its elements.
        if (IsElementIndex(r->index) && r->property_count >= IndexedListLength) drop_index(r);
        else IndexPrepended(r->index, p);
    }
    return p;
}

namespace {

// Overwrites a value without releasing the old one (its holder, if any, is
// the caller); only the count of held texts follows.
void replace_uncounted(ObjectHeap *s, Property *p, const Value &value) {
    if (!(p->flags & NotOwned)) {
        if (is(p->value, ValueType::String)) CountHeldBytes(s, -text_bytes(p->value.payload.text));
        if (is(value, ValueType::String)) CountHeldBytes(s, text_bytes(value.payload.text));
    }
    p->value = value;
}

}  // namespace

Property *DefineProperty(ObjectHeap *s, const char *name, Value value, ScriptObject *o) {
    if (!CanPut(name, o)) return nullptr;
    if (Property *p = FindOwnProperty(name, o)) {
        replace_uncounted(s, p, value);
        return p;
    }
    return PrependProperty(s, name, value, 0, o);
}

Property *SetOwnProperty(ObjectHeap *s, const char *name, Value value, ScriptObject *o) {
    if (Property *p = FindOwnProperty(name, o)) {
        if (CanPut(name, o)) replace_uncounted(s, p, value);
        return p;
    }
    return PrependProperty(s, name, value, 0, o);
}

int DeleteProperty(ObjectHeap *s, const char *name, ScriptObject *o) {
    if (!o) return 1;
    for (Property **link = &o->properties; *link; link = &(*link)->next) {
        Property *p = *link;
        if (!same_name(p->name, name)) continue;
        if (p->flags & DontDelete) return 0;
        if ((p->flags & LeanParam) && s->lean_parameter_leaving) {
            s->lean_parameter_leaving(s, o, p);
            return DeleteProperty(s, name, o);  // the list may have changed
        }
        *link = p->next;
        PropertyLeftList(s, o, p);
        ReleaseProperty(s, p);
        return 1;
    }
    return 1;
}


namespace {

// The store rule.  `v`'s text, if any, becomes the property's: StoreValue
// passes a copy, StoreMovedValue the caller's own text.  Sets the flag that
// says whether the property owns what it holds; releases the old value.
template <bool Moving>
[[gnu::always_inline]] inline void store_owned(ObjectHeap *s, Property *p, const Value &v) {
    Value old = p->value;
    bool old_owned = !(p->flags & NotOwned);
    p->value = v;
    switch (type_of(v)) {
        case ValueType::String:
            p->flags &= ~NotOwned;
            // Moving in the very text the property owns keeps it.
            if (Moving && old_owned && is(old, ValueType::String) && old.payload.text == v.payload.text) return;
            CountHeldBytes(s, text_bytes(v.payload.text));
            break;
        case ValueType::Object:
            if (v.payload.object == &s->global_record.object || IsDeclaredFunction(v.payload.object)) {
                p->flags |= NotOwned;
            } else {
                RetainObject(s, v.payload.object);
                p->flags &= ~NotOwned;
            }
            break;
        case ValueType::Code:
        case ValueType::PendingFunction:
            p->flags |= NotOwned;
            break;
        default:
            break;
    }
    if (!old_owned) return;
    if (is(old, ValueType::String)) CountHeldBytes(s, -text_bytes(old.payload.text));
    ReleaseValue(s, old);
}

}  // namespace

void StoreValue(ObjectHeap *s, Property *p, const Value &v) {
    if (!is(v, ValueType::String)) {
        store_owned<false>(s, p, v);
        return;
    }
    store_owned<false>(s, p, string_value(StrDup(v.payload.text)));
}

void StoreMovedValue(ObjectHeap *s, Property *p, Value v) { store_owned<true>(s, p, v); }

void SetPrototype(ObjectHeap *s, ScriptObject *o, ScriptObject *proto) {
    if (!o || o->prototype == proto) return;
    ScriptObject *old = o->prototype;
    RetainObject(s, proto);
    o->prototype = proto;
    ReleaseObject(s, old);
}

ScopeNode *AllocScopeNode(ObjectHeap *s) {
    ScopeNode *n = pool_take(s->free_scope_nodes);
    if (!n) {
        n = static_cast<ScopeNode *>(std::malloc(sizeof(ScopeNode)));
        if (!n) throw std::bad_alloc();
        CountHeldBytes(s, sizeof(ScopeNode));
    }
    n->object = nullptr;
    n->next = nullptr;
    n->outer = nullptr;
    return n;
}

void ReleaseScopeNode(ObjectHeap *s, ScopeNode *n) {
    if (!n) return;
    if (!pool_give(s->free_scope_nodes, n, ScopePoolGrowth, ScopePoolLimit)) {
        CountHeldBytes(s, -static_cast<int64_t>(sizeof(ScopeNode)));
        std::free(n);
    }
}

void TextMovedOut(ObjectHeap *s, const Value &v) {
    if (is(v, ValueType::String)) CountHeldBytes(s, -text_bytes(v.payload.text));
}

namespace {

ScriptObject *new_scope_object(ObjectHeap *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Object);
    // The chain's own count: a scope object stored elsewhere (`var self = this`) outlives its pop.
    record_of(o)->count = PrependProperty(s, RefCountName, number_value(1), HiddenCountFlags, o);
    return o;
}

ScopeNode *push_node(ObjectHeap *s, ScriptObject *o) {
    ScopeNode *node = AllocScopeNode(s);
    node->object = o;
    node->serial = o ? record_of(o)->serial : ++s->allocation_serial;
    node->next = s->scope_chain;
    node->outer = ScopeWithObject(node->next);
    s->scope_chain = node;
    if (o) joins_chain(s, o);
    return node;
}

}  // namespace

void PushGlobalScope(ObjectHeap *s) {
    // A name lookup's remembered epoch starts at 0, which no chain has.
    s->chain_epoch = 1;
    push_node(s, &s->global_record.object);
}

ScriptObject *PushScope(ObjectHeap *s) {
    ScriptObject *o = new_scope_object(s);
    push_node(s, o);
    return o;
}

void PushLazyScope(ObjectHeap *s) { push_node(s, nullptr); }

namespace {

// Brings a kept scope object back as a new one whose count is 1, its list
// at version 0 (see only_prepended_since_shaping): its
// `count` records after the count get fresh serials (the list runs newest
// first, so its last record gets the oldest), and `each(record, i)` sees
// the i-th oldest.
template <class F>
void revive_scope(ObjectHeap *s, ScriptObject *o, int count, F &&each) {
    ObjectRecord *r = record_of(o);
    set_class(o, ObjectClass::Object);
    begin_life(s, r);
    r->count->value.payload.number = 1;
    record_of(r->count)->serial = ++s->allocation_serial;
    uint64_t serial = s->allocation_serial + static_cast<uint64_t>(count);
    s->allocation_serial = serial;
    int k = count;
    for (Property *p = o->properties; k > 0; p = p->next, k--) {
        record_of(p)->serial = serial--;
        each(p, k - 1);
    }
}

// A scope object of `shape` holding `values` (see PushShapedScope), not
// yet on the chain: one kept for reuse when there is one.
ScriptObject *shaped_scope_object(ObjectHeap *s, const ScopeShape *shape, const Value *values) {
    ScriptObject *o = s->spare_shape == shape ? pool_take(s->spare_scopes) : nullptr;
    if (o) {
        revive_scope(s, o, shape->count, [&](Property *p, int i) { p->value = values[i]; });
    } else {
        o = new_scope_object(s);
        for (int i = 0; i < shape->count; i++) PrependProperty(s, shape->names[i], values[i], shape->flags[i], o);
        // Scopes of one shape are kept for reuse: the first shape made.
        if (!s->spare_shape) s->spare_shape = shape;
        if (shape == s->spare_shape) record_of(o)->shaped = ShapedScope;
        record_of(o)->list_version = 0;
    }
    return o;
}

}  // namespace

ScriptObject *PushShapedScope(ObjectHeap *s, const ScopeShape *shape, const Value *values) {
    ScriptObject *o = shaped_scope_object(s, shape, values);
    push_node(s, o);
    return o;
}

ScriptObject *InsertShapedScope(ObjectHeap *s, const ScopeShape *shape, const Value *values, ScopeNode *outside) {
    ScopeNode *inside = s->scope_chain;
    while (inside && inside != outside && inside->next != outside) inside = inside->next;
    if (!inside || inside == outside) return nullptr;
    ScriptObject *o = shaped_scope_object(s, shape, values);
    ScopeNode *node = AllocScopeNode(s);
    node->object = o;
    node->serial = record_of(o)->serial;
    node->next = outside;
    node->outer = ScopeWithObject(outside);
    inside->next = node;
    joins_chain(s, o);
    // The nodes inside that passed over it to the next node with an object
    // now stop at it.
    for (ScopeNode *n = s->scope_chain; n != node; n = n->next)
        if (n->outer == node->outer) n->outer = node;
    return o;
}

ScriptObject *PushShapedBlock(ObjectHeap *s, const char *const *names, int count, Property **records) {
    ScriptObject *o = pool_take(s->spare_blocks[count]);
    if (o) {
        // The filter starts again from the names the block now holds.
        ObjectRecord *r = record_of(o);
        r->name_filter = NameFilterBit(RefCountName);
        revive_scope(s, o, count, [&](Property *p, int i) {
            p->name = const_cast<char *>(names[i]);
            r->name_filter |= NameFilterBit(p->name);
            records[i] = p;
        });
    } else {
        o = new_scope_object(s);
        for (int i = 0; i < count; i++) {
            Property *p = PrependProperty(s, names[i], null_value(), 0, o);
            MarkNameInterned(p);
            p->owner = nullptr;
            records[i] = p;
        }
        record_of(o)->shaped = static_cast<uint8_t>(ShapedBlock + count);
        record_of(o)->list_version = 0;
    }
    push_node(s, o);
    return o;
}

ScriptObject *MakeScopeObject(ObjectHeap *s, ScopeNode *node) {
    ScriptObject *o = new_scope_object(s);
    // The object counts as made when its scope was pushed: what was made
    // inside the block since is younger, as it would be had the object been
    // made at the push.
    record_of(o)->serial = node->serial;
    node->object = o;
    joins_chain(s, o);
    return o;
}

const char *PopScope(ObjectHeap *s) {
    ScopeNode *node = s->scope_chain;
    if (!node) return "tried to delete a NULL scope";
    if (!node->next) return "tried to delete the GLOBAL scope";
    s->scope_chain = node->next;
    ScriptObject *o = node->object;
    if (o) s->chain_epoch++;
    ReleaseScopeNode(s, node);
    // Scopes are popped at statement boundaries and returns, where the stack
    // holds only what was pushed before the scope was: what was made since,
    // in this run, can go at once.
    if (o && o != &s->global_record.object) {
        uint64_t since = std::max(record_of(o)->serial, s->settle_floor);
        if (!keep_scope_at_once(s, o, since)) ReleaseMadeSince(s, o, since);
    }
    return nullptr;
}

void ForgetCodeNote(ObjectHeap *s, const int32_t *code) {
    if (!s->code_notes) return;
    for (CodeNote &slot : s->code_notes[CodeNoteSet(code)]) {
        if (slot.code != code) continue;
        if (slot.derived) s->derived_freed++;
        std::free(slot.derived);
        slot = CodeNote{nullptr, 0, nullptr};
    }
}

void BeginRecordBlock(ObjectHeap *s, int count) {
#ifndef TAMSEL_NO_POOLS
    if (s->record_block || count <= 0) return;
    // Every field of a record is written when it is carved.
    s->record_block = static_cast<PropertyRecord *>(std::malloc(static_cast<size_t>(count) * sizeof(PropertyRecord)));
    s->record_block_used = 0;
    s->record_block_size = s->record_block ? count : 0;
#else
    (void)s;
    (void)count;
#endif
}

// Records already carved stay in the block; later ones are allocated alone.
void EndRecordBlock(ObjectHeap *s) { s->record_block_size = s->record_block_used; }

void FreePools(ObjectHeap *s) {
    forget_cached_slots(s);
    for (int i = 0; i < s->free_scope_nodes.count; i++) std::free(s->free_scope_nodes.items[i]);
    for (int i = 0; i < s->free_properties.count; i++) free_record(s, s->free_properties.items[i]);
    // Detached records that a stopped run still pointed at; queued objects
    // are freed with the live objects.
    for (int i = 0; i < s->pending_properties.count; i++) {
        Property *p = s->pending_properties.items[i];
        if (NameIsOwned(p)) std::free(p->name);
        free_record(s, p);
    }
    std::free(s->pending_properties.items);
    std::free(s->pending_objects.items);
    std::free(s->cycle_candidates.items);
    s->cycle_candidates = {};
    s->pending_properties = {};
    s->pending_objects = {};
    for (int i = 0; i < s->free_objects.count; i++) std::free(record_of(s->free_objects.items[i]));
    for (int i = 0; i < s->spare_scopes.count; i++) {
        ScriptObject *o = s->spare_scopes.items[i];
        for (Property *p = o->properties, *next; p; p = next) {
            next = p->next;
            free_record(s, p);
        }
        std::free(record_of(o));
    }
    std::free(s->spare_scopes.items);
    s->spare_scopes = {};
    for (RecordPool<ScriptObject> &blocks : s->spare_blocks) {
        for (int i = 0; i < blocks.count; i++) {
            ScriptObject *o = blocks.items[i];
            for (Property *p = o->properties, *next; p; p = next) {
                next = p->next;
                free_record(s, p);
            }
            std::free(record_of(o));
        }
        std::free(blocks.items);
        blocks = {};
    }
    std::free(s->free_scope_nodes.items);
    std::free(s->free_properties.items);
    std::free(s->free_objects.items);
    s->free_scope_nodes = {};
    s->free_properties = {};
    s->free_objects = {};
    if (s->code_notes) {
        for (int set = 0; set < CodeNoteSets; set++)
            for (CodeNote &slot : s->code_notes[set]) std::free(slot.derived);
    }
    std::free(s->code_notes);
    s->code_notes = nullptr;
    // Last: every record carved from the block or a slab has been let go above.
    std::free(s->record_block);
    s->record_block = nullptr;
    s->record_block_used = s->record_block_size = 0;
    while (RecordSlab *slab = s->record_slabs) {
        s->record_slabs = slab->next;
        std::free(slab);
    }
    s->record_slab_used = 0;
    s->spare_records = nullptr;
}

char *FormatDecimal(char *out, int64_t n) {
    out = std::to_chars(out, out + 20, n).ptr;  // at most a sign and 19 digits
    *out = '\0';
    return out;
}

int64_t IndexOfName(const char *name) {
    if (name[0] < '0' || name[0] > '9') return -1;
    if (name[0] == '0') return name[1] ? -1 : 0;
    int64_t value = 0;
    for (const char *p = name; *p; p++) {
        if (*p < '0' || *p > '9' || p - name >= 12) return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}
