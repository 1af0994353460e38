// The object model: properties, objects, lookups, reference counts and the
// recycling pools.
//
// Ownership: every reference that keeps an object alive holds exactly one
// count in the object's own "#RefCount".  Own properties hold one (except
// NotOwned back-links and declared functions), prototype links hold one,
// scope-chain entries and the engine's holders hold one.  RetainObject,
// ReleaseObject and DropCountKeepingObject are the only ways to change a count.
//
// References that hold no count: the operand stack (Object values, and
// References to property records), the natives and host calls running under
// an engine entry, and the host's handles.  They stay sound through deferred
// release.  While a run is in progress or suspended, an object whose count
// reaches zero is not cleared but queued, and a property record taken out of
// its list (delete, a shorter array) is Detached and queued.  A settle then
// reclaims what nothing can reach any more: it keeps every object and record
// the operand stack reaches (an Object value; a Reference's record, the
// records it leads to and their owners), the functions whose bodies are
// running, and every record older than ObjectHeap::settle_floor, which natives of
// enclosing runs may hold.  The engine settles between instructions when
// enough has been queued, when an entry ends (for what that entry queued),
// and completely when the outermost entry ends; a returning call clears at
// once what it made and no longer holds (ReleaseMadeSince), since nothing
// older can point at it.  Pools therefore never hold a record anything can
// still reach, and honour their caps at all times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "object/heap.h"
#include "object/property_index.h"
#include "object/value.h"


// Element names: an index written in decimal, no sign, no leading zero.
// Writes `n` in decimal at `out` (room for 21 characters and the terminator)
// and returns the end, where the terminator went; faster than snprintf on
// the engine's hot paths (argument names, holder names).
char *FormatDecimal(char *out, int64_t n);
// The name of element `index`.
struct IndexName {
    char text[24];
    explicit IndexName(int64_t index) { FormatDecimal(text, index); }
};
// The index a property name stands for (at most 12 digits); -1 for any other name.
int64_t IndexOfName(const char *name);
// The name for a new property of element `index`: for the first
// SharedElementNames indexes a text shared by every element of that index
// (it is never freed: see NameIsOwned), otherwise a heap text of its own.
constexpr int64_t SharedElementNames = 1024;
char *ElementName(int64_t index);
// The shared names "0" to "1023", each in a slot of its own.
struct SharedElementNameTable {
    char text[SharedElementNames][5];
};
constexpr SharedElementNameTable MakeSharedElementNames() {
    SharedElementNameTable names{};
    for (int64_t i = 0; i < SharedElementNames; i++) {
        char digits[5] = {};
        int n = 0;
        for (int64_t v = i; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
        for (int k = 0; k < n; k++) names.text[i][k] = digits[n - 1 - k];
    }
    return names;
}
inline constexpr SharedElementNameTable SharedElementTexts = MakeSharedElementNames();
// The index whose shared name `name` is (by address, see ElementName); -1
// for any other text, whatever it says.
inline int64_t SharedElementIndex(const char *name) {
    uintptr_t offset = reinterpret_cast<uintptr_t>(name) - reinterpret_cast<uintptr_t>(&SharedElementTexts.text[0][0]);
    if (offset >= sizeof SharedElementTexts.text) return -1;
    return static_cast<int64_t>(offset / sizeof SharedElementTexts.text[0]);
}

// Compares two property names.  Names are mostly interned, so the pointer
// test decides most compares, and the first two bytes settle most others.
inline bool SameName(const char *a, const char *b) {
    if (a == b) return true;
    if (a[0] != b[0]) return false;
    if (a[0] == '\0') return true;
    if (a[1] != b[1]) return false;
    return a[1] == '\0' || __builtin_strcmp(a + 2, b + 2) == 0;
}

// The longest chain of References followed.  A parameter binding holds a
// Reference to its argument slot, and a slot holds a Reference in turn when
// the argument was a binding passed on; real chains are short, and the bound
// keeps any longer or circular one from being followed without end.
constexpr int ReferenceChainLimit = 8;

// What `v` designates: the value at the end of its chain of References (one
// still a Reference when the chain is longer than the limit), or `v` itself.
inline Value FollowReference(Value v) {
    for (int step = 0; step < ReferenceChainLimit && is(v, ValueType::Reference); step++) v = v.payload.property->value;
    return v;
}

// A heap copy of `text` (never null for non-null text).
char *StrDup(ObjectHeap *heap, const char *text);
char *StrDup(const char *text);
// A heap copy of the first `length` bytes of `text`, terminated.
char *StrDup(const char *text, size_t length);

// The class of an object that sits in a free pool, so that a stray second
// release of it is ignored instead of pooling it twice.
constexpr int32_t PooledClass = -1;

ScriptObject *AllocObject(ObjectHeap *heap);
// Drops one count; at zero (or with no count at all) clears the object and
// recycles it, or queues it while a run is in progress or suspended.
// Releasing a long chain never recurses on the native stack.  The Script's
// own global object is never cleared or recycled.
void ReleaseObject(ObjectHeap *heap, ScriptObject *object);
// Drops one count of an object that nothing but counted references can reach
// if it was made at or after serial `since` (the engine's call frames, once
// their stack entries are gone): such objects are cleared at once, with what
// they alone held and that was made since; older ones are queued.
void ReleaseMadeSince(ObjectHeap *heap, ScriptObject *object, uint64_t since);
// Drops one count without reclaiming the object at zero: it lives on as a
// temporary of whoever holds it uncounted (a native's result, the host).
void DropCountKeepingObject(ObjectHeap *heap, ScriptObject *object);
// Adds one count to the object's own "#RefCount" (creating it as 1).
// RetainObjectGeneral takes every case; RetainObject first tries the usual
// one, a counted object whose count record is known.
void RetainObjectGeneral(ObjectHeap *heap, ScriptObject *object);
inline void RetainObject(ObjectHeap *heap, ScriptObject *object) {
    if (object && object != &heap->global_record.object && object->klass != PooledClass) {
        Property *count = RecordOf(object)->count;
        if (count && is(count->value, ValueType::Number)) {
            count->value.payload.number += 1.0;
            return;
        }
    }
    RetainObjectGeneral(heap, object);
}
// Gives a new object its count, at 0: it lives as a temporary of whoever
// made it until its first holder counts it.  The count is prepended to the
// property list like any other property.
void StartCountAtZero(ObjectHeap *heap, ScriptObject *object);
// The object's own count, or -1 when it has none.
double RefCountOf(const ScriptObject *object);
// Releases every property (in list order) and resets the object to class None.
void ClearObject(ObjectHeap *heap, ScriptObject *object);

Property *AllocProperty(ObjectHeap *heap);
// Releases the value (unless NotOwned) and the name (when owned), then
// recycles the record; while a run is in progress or suspended the record is
// Detached and queued instead, keeping its name until it is recycled.
void ReleaseProperty(ObjectHeap *heap, Property *property);

// True when the property's name is freed with it: a non-empty name that is
// NameOwned or begins with a decimal digit (index names are heap copies),
// unless it is one of the shared element names or a name the record knows
// as interned (MarkNameInterned: the Script keeps such names).
bool NameIsOwned(const Property *property);

// True when a Function-class object has no "#exec": a declared function, which
// is stored NotOwned and never counted.  (Below; IsDeclaredFunctionSearched
// looks through the list when its name filter lets "#exec" through.)
inline bool IsDeclaredFunction(const ScriptObject *object);
bool IsDeclaredFunctionSearched(const ScriptObject *object);

Property *FindProperty(const char *name, ScriptObject *object);

// The number of the object's own properties (internal ones included).
inline int64_t PropertyCount(const ScriptObject *object) { return object ? RecordOf(object)->property_count : 0; }

// The index of the object's list, built when the list is long and has none
// (a rename drops it); null for a short list.
PropertyIndex *IndexOfList(ScriptObject *object);
inline PropertyIndex *ListIndex(ScriptObject *object) {
    ObjectRecord *r = RecordOf(object);
    if (r->index || r->property_count < IndexedListLength) return r->index;
    return IndexOfList(object);
}

// The own visible element `element` of `o` when the index its list already
// has answers it at once (no repeated names, the element in its table);
// null otherwise, when FindVisibleElement has the answer.
inline Property *IndexedOwnElement(uint32_t element, ScriptObject *o) {
    const PropertyIndex *index = RecordOf(o)->index;
    if (!index || element >= index->element_capacity || index->duplicates != 0) return nullptr;
    Property *p = index->elements[element];
    return p && !(p->flags & Internal) && p->owner == o ? p : nullptr;
}

// Lookups try the newest few properties of a list before its index: names
// are mostly compared by pointer, which costs less than hashing one, and the
// names a script added last are the ones it tends to use.
constexpr int ListHeadScanned = 4;

// FindOwnProperty for a long list: its newest few properties, then its index.
Property *FindOwnPropertyInLongList(const char *name, ScriptObject *object);

// The bit of an object's name filter that stands for `name`: it depends on
// the first two characters only, so that it costs the same for any name.
inline uint64_t NameFilterBit(const char *name) {
    unsigned first = static_cast<unsigned char>(name[0]);
    unsigned second = first ? static_cast<unsigned char>(name[1]) : 0;
    return uint64_t{1} << ((first * 5 + second * 3 + (second >> 4)) & 63);
}
// False when the object's list has never held a property named `name`.
inline bool MayHoldName(const ScriptObject *object, const char *name) {
    return (RecordOf(object)->name_filter & NameFilterBit(name)) != 0;
}

inline bool IsDeclaredFunction(const ScriptObject *o) {
    if (class_of(o) != ObjectClass::Function) return false;
    // A list that never held "#exec" is a declared function's at once.
    return !MayHoldName(o, "#exec") || IsDeclaredFunctionSearched(o);
}

// The own property named `name`, or null (also for a null object).  Names
// from the pools mostly match by pointer; a long list is looked up in its
// index.
inline Property *FindOwnProperty(const char *name, ScriptObject *object) {
    if (!object || !MayHoldName(object, name)) return nullptr;
    if (RecordOf(object)->property_count >= IndexedListLength) return FindOwnPropertyInLongList(name, object);
    for (Property *p = object->properties; p; p = p->next)
        if (SameName(p->name, name)) return p;
    return nullptr;
}

// Marks the record's name as the Script's interned copy of its text (the
// mark goes when the record is renamed or recycled).
inline void MarkNameInterned(Property *p) { PropertyRecordOf(p)->name_interned = 1; }

// FindOwnProperty and FindProperty for a name the Script interned: a record
// whose name is interned too and sits elsewhere holds another name.
// The search of a list whose name filter has the name's bit.
inline Property *FindOwnPropertyByInternedNameInFilter(const char *name, ScriptObject *object) {
    if (RecordOf(object)->property_count >= IndexedListLength) return FindOwnPropertyInLongList(name, object);
    for (Property *p = object->properties; p; p = p->next) {
        const char *n = p->name;
        if (n == name) return p;
        if (n[0] != name[0] || PropertyRecordOf(p)->name_interned) continue;
        if (SameName(n, name)) return p;
    }
    return nullptr;
}
inline Property *FindOwnPropertyByInternedName(const char *name, ScriptObject *object) {
    if (!object || !MayHoldName(object, name)) return nullptr;
    return FindOwnPropertyByInternedNameInFilter(name, object);
}
inline Property *FindPropertyByInternedName(const char *name, ScriptObject *object) {
    for (; object; object = object->prototype)
        if (Property *p = FindOwnPropertyByInternedName(name, object)) return p;
    return nullptr;
}

// Whether a remembered lookup (object/heap.h) still holds for `object`.
inline bool Recalls(const RememberedLookup &m, const ScriptObject *object) {
    const ObjectRecord *r = RecordOf(object);
    return m.object == object && m.serial == r->serial && m.version == r->list_version;
}
inline void Remember(RememberedLookup &m, const ScriptObject *object, Property *property) {
    const ObjectRecord *r = RecordOf(object);
    m.object = object;
    m.serial = r->serial;
    m.property = property;
    m.version = r->list_version;
}
// The entry of a small table of remembered lookups that stands for `object`,
// chosen by its address.
template <size_t N>
RememberedLookup &LookupSlotOf(RememberedLookup (&table)[N], const ScriptObject *object) {
    return table[(reinterpret_cast<uintptr_t>(object) >> 4) % N];
}

// The first own property, in list order (newest first), for which
// `wanted(property)` is true, or null.  Walking a list is the object model's
// business: other code asks through here.
template <class F>
Property *FindOwnPropertyWhere(ScriptObject *object, F &&wanted) {
    for (Property *p = object ? object->properties : nullptr; p; p = p->next)
        if (wanted(p)) return p;
    return nullptr;
}

// Calls `visit(property)` for every own property in list order.  `visit`
// must not add or remove properties of the object.
template <class F>
void ForEachOwnProperty(ScriptObject *object, F &&visit) {
    for (Property *p = object ? object->properties : nullptr; p; p = p->next) visit(p);
}

// Keeps the object model's account of a list that `property` just left.
void PropertyLeftList(ObjectHeap *heap, ScriptObject *object, Property *property);

// Takes every own property for which `doomed(property)` is true out of the
// list, in one pass, and releases it (ReleaseProperty); returns how many.
// `doomed` must not run script code.
template <class F>
int DeletePropertiesWhere(ObjectHeap *heap, ScriptObject *object, F &&doomed) {
    int count = 0;
    for (Property **link = &object->properties; *link;) {
        Property *p = *link;
        if (doomed(p)) {
            *link = p->next;
            PropertyLeftList(heap, object, p);
            ReleaseProperty(heap, p);
            count++;
        } else {
            link = &p->next;
        }
    }
    return count;
}

// Takes `property` out of the object's list without releasing it; false when
// it is not there.
bool UnlinkProperty(ObjectHeap *heap, ScriptObject *object, Property *property);

// Between these two, new property records come from one block of `count`
// records (then from the allocator again once it is used up); the block is
// freed with the Script.  Builds with TAMSEL_NO_POOLS allocate every record
// on its own.
void BeginRecordBlock(ObjectHeap *heap, int count);
void EndRecordBlock(ObjectHeap *heap);

// Drops the note kept about a compiled body that is being freed.
void ForgetCodeNote(ObjectHeap *heap, const int32_t *code);
// Gives an own property a new name (a heap text it takes over), freeing the
// old one when owned; and swaps the names of two own properties.
void RenameProperty(ObjectHeap *heap, Property *property, char *name);
void SwapPropertyNames(ObjectHeap *heap, Property *a, Property *b);
Property *FindVisibleProperty(const char *name, ScriptObject *object);
// FindVisibleProperty for the name of element `element`: a long list, or an
// array of a few elements, finds it in its index's element table, without
// formatting the name.
Property *FindVisibleElement(uint32_t element, ScriptObject *object);
// FindOwnProperty for the name of element `element`, by the same table.
Property *FindOwnElement(uint32_t element, ScriptObject *object);
// FindOwnProperty("length", object), from the list's index when it has one.
Property *FindOwnLength(ScriptObject *object);
Property *FindInternalProperty(const char *name, ScriptObject *object);
int HasVisibleProperty(const char *name, ScriptObject *object);
Value GetValueByName(const char *name, ScriptObject *object);
int CanPut(const char *name, ScriptObject *object);
Property *DefineProperty(ObjectHeap *heap, const char *name, Value value, ScriptObject *object);
Property *SetOwnProperty(ObjectHeap *heap, const char *name, Value value, ScriptObject *object);
int DeleteProperty(ObjectHeap *heap, const char *name, ScriptObject *object);
// Prepends a fresh property without looking for an existing one.
Property *PrependProperty(ObjectHeap *heap, const char *name, Value value, uint32_t flags, ScriptObject *object);

// Releases what a Value owns when it is dropped without a NotOwned flag:
// frees a String's text, releases an Object.  Inline: every store runs it.
inline void ReleaseValue(ObjectHeap *heap, const Value &value) {
    if (is(value, ValueType::String)) std::free(value.payload.text);
    else if (is(value, ValueType::Object)) ReleaseObject(heap, value.payload.object);
}
// A text counts as held (ObjectHeap::memory_held) while a property owns it:
// the store rule, PrependProperty and the releases keep the count.  Code that
// moves an owned String out of a property, handing its text to someone else,
// says so here.
void TextMovedOut(ObjectHeap *heap, const Value &value);

// The store rule: writes `value` into `property`, counting the new value
// first and releasing the old one afterwards (so storing a value into the
// property that already holds it is safe).  A String is copied; an Object is
// counted, except a declared function and the global object, which are
// stored NotOwned, as are compiled bodies (Code), which belong to their
// function.  The caller's Value is not consumed.
void StoreValue(ObjectHeap *heap, Property *property, const Value &value);
// The same for a Value the caller gives up: a String's text is taken over,
// not copied (handing over the very text the property owns keeps it).
void StoreMovedValue(ObjectHeap *heap, Property *property, Value value);

// Sets the prototype link: the link holds one count of its target.
void SetPrototype(ObjectHeap *heap, ScriptObject *object, ScriptObject *prototype);

// Scope-chain links, recycled through the Script's pool.
ScopeNode *AllocScopeNode(ObjectHeap *heap);
void ReleaseScopeNode(ObjectHeap *heap, ScopeNode *node);

// Starts the chain of a new Script: one node, holding the global object.
void PushGlobalScope(ObjectHeap *heap);
// Pushes a fresh empty scope object onto the scope chain; the chain holds
// one count of it.  Returns the object.
ScriptObject *PushScope(ObjectHeap *heap);
// Pushes a scope object that starts with the shape's records (after its
// count record), holding `values` as they are given (no counts taken, the
// flags as the shape says).  A call's activation: one of the same shape
// released with nothing added is reused, records and all.  Returns the
// object; its list runs from the shape's last record to its first.
ScriptObject *PushShapedScope(ObjectHeap *heap, const ScopeShape *shape, const Value *values);
// The same scope made late, for a call that went without it: its node goes
// just inside `outside`, below the call's own scopes, where it would have
// been pushed.  Null, with nothing made, unless the chain holds `outside`
// with at least one node inside it (the chain may be another run's).
ScriptObject *InsertShapedScope(ObjectHeap *heap, const ScopeShape *shape, const Value *values, ScopeNode *outside);
// Pushes a block scope whose object starts, after its count record, with
// `count` (at most ShapedBlockLimit) bindings named `names`, oldest first:
// each holds null, has flags 0 and no owner, as a binding made at run time.
// `records` receives them in the same order.  Such a block, released with
// bindings of plain interned names still at the end of its list, keeps them
// (what they hold is released, and so is every newer record) for the next
// block of as many bindings, which renames them.  Returns the object.
ScriptObject *PushShapedBlock(ObjectHeap *heap, const char *const *names, int count, Property **records);
// Pushes a scope whose object is made only when something is stored in it:
// a block that binds nothing costs no object.  Lookups pass over it.
void PushLazyScope(ObjectHeap *heap);
// The node itself when it has an object, else the nearest such node further out.
inline ScopeNode *ScopeWithObject(ScopeNode *node) { return node && !node->object ? node->outer : node; }
// The node's scope object, made now if it was not yet.
ScriptObject *MakeScopeObject(ObjectHeap *heap, ScopeNode *node);
inline ScriptObject *ScopeObject(ObjectHeap *heap, ScopeNode *node) {
    return node->object ? node->object : MakeScopeObject(heap, node);
}
// Drops the innermost scope, releasing its object with ReleaseMadeSince (for
// what was made since the scope was pushed): callers pop scopes only once
// the stack entries pushed inside them are gone.  The global scope and an
// empty chain are never popped: the note for the caller to record is
// returned instead (null when the scope was popped).
const char *PopScope(ObjectHeap *heap);

// Frees every object still alive, and its properties, without following the
// references between them (called when the Script is freed, after the
// global object was cleared).
void FreeLiveObjects(ObjectHeap *heap);

// Reclaims the objects and records queued since the innermost engine entry
// began (ObjectHeap::settle_mark_*) that nothing can reach (see the ownership note
// above), leaving those with a serial below ObjectHeap::settle_floor pending.
// `roots` says what the engine still reaches.
void SettleReleases(ObjectHeap *heap, const SettleRoots &roots);
// True when a settle would find something: records were queued since the
// innermost engine entry began.
inline bool HasPendingReleases(const ObjectHeap *heap) {
    return heap->pending_objects.count > heap->settle_mark_objects ||
           heap->pending_properties.count > heap->settle_mark_properties;
}
// True when enough is queued for a settle between instructions.
inline bool SettleDue(const ObjectHeap *heap) { return heap->settle_due != 0; }

// ---- Cycles (object/cycles.cpp) ----
//
// Reference counting frees an object the moment nothing holds it, but not
// objects that hold each other in a cycle nothing else reaches.  Every
// object whose count drops and stays above zero becomes a candidate; once
// there are enough, the engine collects at its next settle point (and,
// whatever their number, before it judges a memory limit passed).  The
// collection is a trial deletion: starting from the candidates, every count
// held by a reference from another object it reaches is taken off in a
// scratch count; an object with a count left over is held from outside
// (a scope, a holder, a native's guard, an object the collection does not
// look into), and so is everything it reaches.  What is left holds only
// itself, and is freed.  Objects the collection never frees: the global
// object, declared functions, objects with no count or count zero
// (temporaries, freed by the settle), objects queued for release, objects
// older than ObjectHeap::settle_floor (which natives of enclosing runs may
// hold), what the roots reach directly (the operand stack, References'
// records and their owners, running bodies) and objects handed to the host.

// Adds a candidate (an object whose count just dropped and stayed above zero).
void NoteCycleCandidate(ObjectHeap *heap, ScriptObject *object);
// Takes an object that leaves the live list out of the candidates.
void ForgetCycleCandidate(ObjectHeap *heap, ObjectRecord *record);
// True when enough candidates wait for a collection.
bool CycleCollectionDue(const ObjectHeap *heap);
// Frees the objects that only cycles among themselves hold, keeping what
// `roots` reach; called where a settle may run (between instructions).
// Returns how many objects were freed.
int CollectCycles(ObjectHeap *heap, const SettleRoots &roots);
// Marks an object handed to the host through the interface: the host may
// hold it without a count, so the collection leaves it (and what it holds)
// alone for good; counting still frees it once nothing holds it.
void KeepForHost(ScriptObject *object);
// Frees `garbage`, objects that only references among themselves hold:
// each is cleared as if its count reached zero (object/object.cpp).
void ReclaimGarbage(ObjectHeap *heap, std::span<ScriptObject *const> garbage, const SettleRoots &roots);
// Candidates a collection needs at the least.  A build with TAMSEL_NO_POOLS
// collects after a few, so that its tests and fuzzing exercise the collector
// all the time.
#ifdef TAMSEL_NO_POOLS
constexpr int CycleMinimum = 16;
#else
constexpr int CycleMinimum = 4096;
#endif

// Frees everything pooled (called when the Script is freed).
void FreePools(ObjectHeap *heap);

// Pool limits.  A build with TAMSEL_NO_POOLS keeps nothing, so that a stale
// pointer meets freed memory (and the sanitizers) at once.
#ifdef TAMSEL_NO_POOLS
constexpr int ObjectPoolLimit = 0, PropertyPoolLimit = 0, ScopePoolLimit = 0, SpareScopeLimit = 0, SpareBlockLimit = 0;
#else
constexpr int ObjectPoolLimit = 5000, PropertyPoolLimit = 5020, ScopePoolLimit = 5000, SpareScopeLimit = 64,
              SpareBlockLimit = 16;
#endif
constexpr int ObjectPoolInitial = 20, ObjectPoolGrowth = 20;
constexpr int PropertyPoolInitial = 50, PropertyPoolGrowth = 20;
constexpr int ScopePoolInitial = 20, ScopePoolGrowth = 200;

// PushLazyScope with a node the pool has, as loops mostly find one; false,
// with nothing done, when it has none.
inline bool PushLazyScopeFromPool(ObjectHeap *s) {
    RecordPool<ScopeNode> &pool = s->free_scope_nodes;
    if (pool.count == 0) return false;
    ScopeNode *node = pool.items[--pool.count];
    node->object = nullptr;
    node->serial = ++s->allocation_serial;
    node->next = s->scope_chain;
    node->outer = ScopeWithObject(node->next);
    s->scope_chain = node;
    return true;
}
// PopScope of a block scope that made no object, its node going back to a
// pool with room; false, with nothing done, for any other.
inline bool PopLazyScopeToPool(ObjectHeap *s) {
    ScopeNode *node = s->scope_chain;
    RecordPool<ScopeNode> &pool = s->free_scope_nodes;
    if (!node || node->object || !node->next || pool.count >= pool.capacity || pool.count >= ScopePoolLimit)
        return false;
    s->scope_chain = node->next;
    pool.items[pool.count++] = node;
    return true;
}
// Pending records below which no settle runs between instructions.
constexpr int SettleMinimum = 64;

// The shared empty name of a fresh property.
extern const char EmptyName[];
