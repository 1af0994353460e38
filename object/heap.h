// The object heap: the part of a Script the object model owns.  The global
// object, the scope chain's links, the live list, the recycling pools, the
// queues of deferred release and the cache of prototype globals.  A Script
// is built on one (see compiler/script.h); object/ sees nothing else of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "object/value.h"

// One link of a scope chain, innermost first; the last node holds the global
// object.  A block's scope object is made when something is first stored in
// it (object/object.h, ScopeObject): until then `object` is null, and
// `serial` is the allocation serial the object takes when it is made.
struct ScopeNode {
    ScriptObject *object;
    ScopeNode *next;
    uint64_t serial;
    // The nearest node further out that has an object: lookups pass over the
    // blocks that bind nothing at one step.  (Only the innermost node gains
    // an object late, and no node lies inside it then; a node inserted late
    // with its object sets the outer of the nodes inside it.)
    ScopeNode *outer;
};

struct PropertyIndex;  // object/property_index.h

// The allocation unit of an object: links into the heap's list of live
// objects, what the object model keeps about the object's list, then the
// object the rest of the system sees.
struct ObjectRecord {
    ObjectRecord *previous;
    ObjectRecord *next;
    uint64_t serial;          // allocation order (see ObjectHeap::settle_floor)
    int8_t queue_state;       // where a deferred release stands (object/object.cpp)
    // Set once the object is on a scope chain, for the rest of its life: a
    // change of its list moves the chain epoch (see ObjectHeap).
    uint8_t chain_member;
    // Made by PushShapedScope (ShapedScope), or by PushShapedBlock
    // (ShapedBlock + its bindings): kept for reuse when released (see there).
    uint8_t shaped;
    uint8_t cycle_state;      // the collector's mark, and whether a host holds the object (object/cycles.cpp)
    uint32_t property_count;  // the length of the property list
    PropertyIndex *index;     // the list's index once it is long; null before
    Property *count;          // the "#RefCount" record once found; null before
    // 1 + the object's place among the cycle candidates, 0 when it is not
    // one; while a collection runs, the count it has not yet explained.
    int32_t cycle_slot;
    // Changes whenever the list gains, loses or renames a property: a lookup
    // remembered under the same version still holds (see RememberedLookup).
    uint32_t list_version;
    // One bit (NameFilterBit) for each name the list has held: a lookup of a
    // name whose bit is clear passes over the object without a search.
    uint64_t name_filter;
    ScriptObject object;
};

// The allocation unit of a property: the record hosts see, then its serial
// (behind the record, so that the fields a lookup reads sit where they would
// in a bare record), and whether its name is the Script's interned copy of
// that text: a lookup by another interned name then tells them apart by
// address alone.
struct PropertyRecord {
    Property property;
    uint64_t serial : 61;
    uint64_t name_interned : 1;
    uint64_t in_block : 1;  // carved from the heap's record block, freed with it
    uint64_t in_slab : 1;   // carved from a slab: kept for reuse when let go
};

// Records are carved from slabs of this many, which go with the Script:
// a record then costs its own size and no allocator header.
constexpr int RecordSlabSize = 128;
struct RecordSlab {
    RecordSlab *next;
    PropertyRecord records[RecordSlabSize];
};

inline PropertyRecord *PropertyRecordOf(Property *p) {
    return reinterpret_cast<PropertyRecord *>(reinterpret_cast<char *>(p) - offsetof(PropertyRecord, property));
}
inline const PropertyRecord *PropertyRecordOf(const Property *p) { return PropertyRecordOf(const_cast<Property *>(p)); }

// A recycling pool: taking pops the last record given back.
template <class T>
struct RecordPool {
    T **items = nullptr;
    int count = 0;
    int capacity = 0;
};

// The record an object lives in.
inline ObjectRecord *RecordOf(ScriptObject *object) {
    return reinterpret_cast<ObjectRecord *>(reinterpret_cast<char *>(object) - offsetof(ObjectRecord, object));
}
inline const ObjectRecord *RecordOf(const ScriptObject *object) { return RecordOf(const_cast<ScriptObject *>(object)); }

constexpr int GlobalSlotCount = 9;

// A global property remembered between lookups: trusted while no property
// record has gone back to the allocator since (ObjectHeap::records_freed)
// and while it still sits on the global object under its name
// (object/factory.h, RecallGlobal).
struct RememberedGlobal {
    Property *property;
    uint64_t records_freed;
};

// An own-property lookup remembered: `property` is the answer for its name
// in `object` while the object is the same one (the record's serial) and its
// list has not changed since (the list's version).  See object/object.h,
// Recalls and Remember.  `key` is the keeper's own (a member lookup keeps
// the name it was made for there); Remember leaves it as it is.
struct RememberedLookup {
    const ScriptObject *object;
    uint64_t serial;
    Property *property;
    uint32_t version;
    int32_t key;
};

// The records a shaped scope starts with (object/object.h, PushShapedScope),
// oldest first.
struct ScopeShape {
    const char *const *names;
    const uint32_t *flags;
    int count;
};

// The most bindings a block made by PushShapedBlock starts with.
constexpr int ShapedBlockLimit = 8;

// A note the engine keeps about a compiled body, found by the body's address.
// The note goes when the body is freed, so a later body at the same address
// never inherits it.  Notes sit in sets of two, the one used last first.
// What the engine derives from the body beside the note (one block from
// malloc, or null) is freed with it.
struct CodeNote {
    const int32_t *code;  // null: a free slot
    int32_t note;
    void *derived;
};
constexpr int CodeNoteSets = 256;
constexpr int CodeNoteWays = 2;

inline int CodeNoteSet(const int32_t *code) {
    auto bits = reinterpret_cast<uintptr_t>(code);
    return static_cast<int>((bits >> 4 ^ bits >> 12 ^ bits >> 20) & (CodeNoteSets - 1));
}

struct ObjectHeap {
    // The global object, in a record like every other object's (it is never
    // on the live list).
    ObjectRecord global_record;
    ScopeNode *scope_chain;
    // Moves on whenever the chain gains or loses an object and whenever the
    // list of an object that has been on a chain changes: a name found along
    // the chain under the same value is found again where it was (see
    // NameLookup in vm/machine_state.h).
    uint64_t chain_epoch;

    RecordPool<ScriptObject> free_objects;
    RecordPool<Property> free_properties;
    RecordPool<ScopeNode> free_scope_nodes;

    // Every allocated object that is not in the free pool.
    ObjectRecord *live_objects;
    // The global properties that held the prototypes and "this" when last
    // looked up (see RememberedGlobal).
    RememberedGlobal global_slots[GlobalSlotCount];
    // Counts the times property records went back to the allocator: a
    // pointer to a record remembered under an older count may dangle.
    uint64_t records_freed;

    // Depth of nested engine entries and native recursion, kept by the
    // engine.  While it is above zero, or while a run is suspended, natives
    // may hold objects without counts, so releases are deferred.
    int native_depth;
    bool run_suspended;

    // Deferred release (object/object.h): objects whose count reached zero
    // and property records taken out of their lists while a run was in
    // progress or suspended, waiting for the next settle.
    RecordPool<ScriptObject> pending_objects;
    RecordPool<Property> pending_properties;
    // Pending records beyond which the engine settles between instructions,
    // and the flag that says so (one test per instruction).
    int settle_at;
    int settle_due;
    // Pending objects right after the last settle: when a pool runs dry and
    // more have been queued since, the next instruction settles (the queued
    // objects may hold many records).
    int settled_objects;
    // The serial of the newest object or property record.
    uint64_t allocation_serial;
    // Records with a smaller serial may be held by natives of enclosing runs:
    // a settle leaves them pending.
    uint64_t settle_floor;
    // Where the innermost engine entry's part of the pending lists begins.
    int settle_mark_objects;
    int settle_mark_properties;

    // Objects whose count dropped and stayed above zero since the last
    // collection: they may be held by nothing but cycles (object/cycles.cpp).
    // A collection is due once there are `cycle_at` of them.
    RecordPool<ScriptObject> cycle_candidates;
    int cycle_at;

    // Shaped scopes released with nothing added, kept with their records for
    // the next PushShapedScope of the same shape.
    RecordPool<ScriptObject> spare_scopes;
    const ScopeShape *spare_shape;
    // Blocks made by PushShapedBlock and released, by their number of
    // bindings, kept with those records for the next block of as many.
    RecordPool<ScriptObject> spare_blocks[ShapedBlockLimit + 1];

    // While the global environment is built, property records are carved
    // from one block (freed with the Script) instead of one allocation each.
    PropertyRecord *record_block;
    int record_block_used;
    int record_block_size;
    // The slabs records are carved from (newest first), how many the newest
    // has given, and the records let go beyond the pool (linked through
    // `next`), which new records reuse first.
    RecordSlab *record_slabs;
    int record_slab_used;
    Property *spare_records;

    // Notes about compiled bodies (see CodeNote): CodeNoteSets sets, made
    // when the first body is entered.
    CodeNote (*code_notes)[CodeNoteWays];
    // Blocks derived from bodies (CodeNote::derived) freed so far: a pointer
    // to one taken earlier is good while this is unchanged.
    uint64_t derived_freed;
    // Called before a record marked LeanParam leaves its list, so that the
    // engine can first give the argument it holds a slot of its own.
    void (*lean_parameter_leaving)(ObjectHeap *heap, ScriptObject *scope, Property *binding);
    // Frees the Code payload of a ForeignCode property; handed down by the
    // built-ins, which own the library that made it.  While null, such
    // payloads are left alone.
    void (*release_foreign_code)(int32_t *code);

    // The engine's countdown of steps to its next look at the run's limits
    // (vm/limits.h); the steps taken are steps_at_check - steps_until_check.
    int64_t steps_until_check;
    int64_t steps_at_check;
    // The bytes the Script holds in records, texts kept in properties and
    // stacks, as counted where they are allocated and freed; past
    // memory_limit the engine's next look comes at once.
    int64_t memory_held;
    int64_t memory_limit;  // INT64_MAX: none
};

// Brings the engine's next look at the limits forward to its next step,
// leaving the count of steps taken as it is.
inline void BringCheckForward(ObjectHeap *heap) {
    heap->steps_at_check -= heap->steps_until_check;
    heap->steps_until_check = 0;
}

// Counts `bytes` more (or, negative, fewer) held by the Script.
inline void CountHeldBytes(ObjectHeap *heap, int64_t bytes) {
    heap->memory_held += bytes;
    if (heap->memory_held > heap->memory_limit) [[unlikely]]
        BringCheckForward(heap);
}

// What a settle keeps besides records older than the floor, as the engine
// hands it over: the values on its operand stack and a few more it holds,
// and the functions whose bodies are running.
struct SettleRoots {
    std::span<const Value> stack;
    std::span<const Value> extra;
    std::span<ScriptObject *const> running;
};
