#include "object/object.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "api/script.h"

const char EmptyName[] = "";

namespace {

// Marks an object that sits in the free pool, so a stray second release of
// it is ignored instead of pooling it twice.
constexpr int32_t PooledClass = -1;

// A literal, so the linker merges it with every other "#RefCount" and most
// compares of the name are pointer compares.
const char *const RefCountName = "#RefCount";

inline bool same_name(const char *a, const char *b) { return SameName(a, b); }

template <class T>
T *pool_take(RecordPool<T> &pool) {
    if (pool.count == 0) return nullptr;
    return pool.items[--pool.count];
}

// Gives a record back; returns false when the pool is full and the caller
// must free the record instead.
template <class T>
bool pool_give(RecordPool<T> &pool, T *record, int growth, int limit) {
    if (pool.count >= limit) return false;
    if (pool.count == pool.capacity) {
        int capacity = pool.capacity + growth;
        if (pool.capacity >= 4096) capacity = pool.capacity * 2;  // past the caps: grow geometrically
        if (capacity > limit) capacity = limit;
        T **items = static_cast<T **>(std::realloc(pool.items, sizeof(T *) * capacity));
        if (!items) return false;
        pool.items = items;
        pool.capacity = capacity;
    }
    pool.items[pool.count++] = record;
    return true;
}

void reset_property(Property *p) {
    p->flags = 0;
    p->name = const_cast<char *>(EmptyName);
    p->value = undefined_value();
    p->next = nullptr;
    p->owner = nullptr;
}


Property *own_count_property(const ScriptObject *o) {
    for (Property *p = o->properties; p; p = p->next)
        if ((p->flags & Internal) && same_name(p->name, RefCountName)) return p;
    return nullptr;
}

// Drops one count; true when the object has no count left and must be cleared.
bool drop_count(Script *s, ScriptObject *o) {
    if (!o || o == &s->global_object || o->klass == PooledClass) return false;
    Property *c = own_count_property(o);
    if (c && is(c->value, ValueType::Number)) {
        c->value.payload.number -= 1.0;
        if (c->value.payload.number > 0) return false;
    }
    return true;
}

// Objects whose count reached zero, cleared one after another so that a long
// chain never recurses on the native stack.
class Worklist {
public:
    void push(ScriptObject *o) {
        if (count_ < Inline) inline_[count_++] = o;
        else overflow_.push_back(o);
    }
    ScriptObject *pop() {
        if (!overflow_.empty()) {
            ScriptObject *o = overflow_.back();
            overflow_.pop_back();
            return o;
        }
        return count_ ? inline_[--count_] : nullptr;
    }

private:
    static constexpr int Inline = 32;
    ScriptObject *inline_[Inline];
    int count_ = 0;
    std::vector<ScriptObject *> overflow_;
};

// While a run is in progress the operand stack may still point at records
// released under it (References and uncounted objects), so records are kept
// in the pools beyond their caps until the outermost run ends (TrimPools):
// a stale pointer then meets a pooled record, never freed memory.
int pool_limit(const Script *s, int cap) { return s->native_depth > 0 ? std::numeric_limits<int>::max() : cap; }

// Cached pointers to global properties must never outlive their records.
void forget_cached_slots(Script *s) {
    for (Property *&slot : s->prototype_slots) slot = nullptr;
}

void recycle_property(Script *s, Property *p) {
    reset_property(p);
    if (!pool_give(s->free_properties, p, PropertyPoolGrowth, pool_limit(s, PropertyPoolLimit))) {
        forget_cached_slots(s);
        std::free(p);
    }
}

// Releases what the property holds; objects whose count reaches zero go to the worklist.
void release_property_into(Script *s, Property *p, Worklist &work) {
    if (!(p->flags & NotOwned)) {
        switch (type_of(p->value)) {
            case ValueType::Object:
                if (drop_count(s, p->value.payload.object)) work.push(p->value.payload.object);
                break;
            case ValueType::String:
                std::free(p->value.payload.text);
                break;
            case ValueType::Code:
                std::free(p->value.payload.code);
                break;
            default:
                break;
        }
    }
    if (NameIsOwned(p)) std::free(p->name);
    recycle_property(s, p);
}

// Detaches and releases everything the object holds.
void clear_into(Script *s, ScriptObject *o, Worklist &work) {
    Property *p = o->properties;
    ScriptObject *proto = o->prototype;
    o->properties = nullptr;
    o->prototype = nullptr;
    set_class(o, ObjectClass::None);
    while (p) {
        Property *next = p->next;
        release_property_into(s, p, work);
        p = next;
    }
    if (proto && drop_count(s, proto)) work.push(proto);
}

// Every object is allocated inside an ObjectRecord whose links chain the
// Script's live objects, so that freeing the Script reclaims objects that
// only cycles keep alive.
ObjectRecord *record_of(ScriptObject *o) {
    return reinterpret_cast<ObjectRecord *>(reinterpret_cast<char *>(o) - offsetof(ObjectRecord, object));
}

void link_live(Script *s, ObjectRecord *r) {
    r->previous = nullptr;
    r->next = s->live_objects;
    if (r->next) r->next->previous = r;
    s->live_objects = r;
}

void unlink_live(Script *s, ObjectRecord *r) {
    if (r->previous) r->previous->next = r->next;
    else if (s->live_objects == r) s->live_objects = r->next;
    if (r->next) r->next->previous = r->previous;
    r->previous = r->next = nullptr;
}

void recycle_object(Script *s, ScriptObject *o) {
    o->klass = PooledClass;
    unlink_live(s, record_of(o));
    if (!pool_give(s->free_objects, o, ObjectPoolGrowth, pool_limit(s, ObjectPoolLimit))) std::free(record_of(o));
}

void drain(Script *s, Worklist &work) {
    while (ScriptObject *o = work.pop()) {
        if (o == &s->global_object || o->klass == PooledClass) continue;
        clear_into(s, o, work);
        recycle_object(s, o);
    }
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

char *StrDup(Script *, const char *text) { return StrDup(text); }

ScriptObject *AllocObject(Script *s) {
    ScriptObject *o = pool_take(s->free_objects);
    if (o) {
        link_live(s, record_of(o));
        set_class(o, ObjectClass::None);
        o->prototype = nullptr;
        o->properties = nullptr;
        return o;
    }
    ObjectRecord *r = static_cast<ObjectRecord *>(std::malloc(sizeof(ObjectRecord)));
    if (!r) throw std::bad_alloc();
    link_live(s, r);
    o = &r->object;
    o->prototype = nullptr;
    set_class(o, ObjectClass::Object);
    o->properties = nullptr;
    return o;
}

void FreeLiveObjects(Script *s) {
    forget_cached_slots(s);
    // Whatever is still alive is held only by cycles (or by a host that never
    // released it): free the contents without following references.
    while (ObjectRecord *r = s->live_objects) {
        unlink_live(s, r);
        Property *p = r->object.properties;
        while (p) {
            Property *next = p->next;
            if (!(p->flags & NotOwned)) {
                if (is(p->value, ValueType::String)) std::free(p->value.payload.text);
                else if (is(p->value, ValueType::Code)) std::free(p->value.payload.code);
            }
            if (NameIsOwned(p)) std::free(p->name);
            std::free(p);
            p = next;
        }
        std::free(r);
    }
}

void ReleaseObject(Script *s, ScriptObject *o) {
    if (!s || !drop_count(s, o)) return;
    Worklist work;
    work.push(o);
    drain(s, work);
}

void RetainObject(Script *s, ScriptObject *o) {
    if (!o || o == &s->global_object || o->klass == PooledClass) return;
    Property *c = own_count_property(o);
    if (c && is(c->value, ValueType::Number)) {
        c->value.payload.number += 1.0;
        return;
    }
    PrependProperty(s, RefCountName, number_value(1), HiddenCountFlags, o);
}

double RefCountOf(const ScriptObject *o) {
    Property *c = own_count_property(o);
    return c && is(c->value, ValueType::Number) ? c->value.payload.number : -1;
}

void ClearObject(Script *s, ScriptObject *o) {
    if (!o) return;
    Worklist work;
    clear_into(s, o, work);
    drain(s, work);
}

Property *AllocProperty(Script *s) {
    Property *p = pool_take(s->free_properties);
    if (!p) {
        p = static_cast<Property *>(std::malloc(sizeof(Property)));
        if (!p) throw std::bad_alloc();
    }
    reset_property(p);
    return p;
}

void ReleaseProperty(Script *s, Property *p) {
    if (!p) return;
    Worklist work;
    release_property_into(s, p, work);
    drain(s, work);
}

bool NameIsOwned(const Property *p) {
    const char *n = p->name;
    if (!n || n == EmptyName || n[0] == '\0') return false;
    return (p->flags & NameOwned) || (n[0] >= '0' && n[0] <= '9');
}

bool IsDeclaredFunction(const ScriptObject *o) {
    if (class_of(o) != ObjectClass::Function) return false;
    // "#exec" is always an own property of a function made at run time.
    for (Property *p = o->properties; p; p = p->next)
        if ((p->flags & Internal) && same_name(p->name, "#exec")) return false;
    return true;
}

Property *FindOwnProperty(const char *name, ScriptObject *o) {
    for (Property *p = o ? o->properties : nullptr; p; p = p->next)
        if (same_name(p->name, name)) return p;
    return nullptr;
}

Property *FindProperty(const char *name, ScriptObject *o) {
    for (; o; o = o->prototype)
        for (Property *p = o->properties; p; p = p->next)
            if (same_name(p->name, name)) return p;
    return nullptr;
}

Property *FindVisibleProperty(const char *name, ScriptObject *o) {
    if (!o || name[0] == '#') return nullptr;
    for (Property *p = o->properties; p; p = p->next)
        if (!(p->flags & Internal) && same_name(p->name, name)) return p;
    return FindProperty(name, o->prototype);
}

Property *FindInternalProperty(const char *name, ScriptObject *o) {
    for (; o; o = o->prototype)
        for (Property *p = o->properties; p; p = p->next)
            if ((p->flags & Internal) && same_name(p->name, name)) return p;
    return nullptr;
}

int HasVisibleProperty(const char *name, ScriptObject *o) {
    if (name[0] == '#') return 0;
    for (; o; o = o->prototype)
        for (Property *p = o->properties; p; p = p->next)
            if (!(p->flags & Internal) && same_name(p->name, name)) return 1;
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

Property *PrependProperty(Script *s, const char *name, Value value, uint32_t flags, ScriptObject *o) {
    // Every field is written below, so the record is not reset first.
    Property *p = pool_take(s->free_properties);
    if (!p) {
        p = static_cast<Property *>(std::malloc(sizeof(Property)));
        if (!p) throw std::bad_alloc();
    }
    p->flags = flags;
    p->name = const_cast<char *>(name);
    p->value = value;
    p->owner = o;
    p->next = o->properties;
    o->properties = p;
    return p;
}

Property *DefineProperty(Script *s, const char *name, Value value, ScriptObject *o) {
    if (!CanPut(name, o)) return nullptr;
    if (Property *p = FindOwnProperty(name, o)) {
        p->value = value;
        return p;
    }
    return PrependProperty(s, name, value, 0, o);
}

Property *SetOwnProperty(Script *s, const char *name, Value value, ScriptObject *o) {
    if (Property *p = FindOwnProperty(name, o)) {
        if (CanPut(name, o)) p->value = value;
        return p;
    }
    return PrependProperty(s, name, value, 0, o);
}

int DeleteProperty(Script *s, const char *name, ScriptObject *o) {
    if (!o) return 1;
    for (Property **link = &o->properties; *link; link = &(*link)->next) {
        Property *p = *link;
        if (!same_name(p->name, name)) continue;
        if (p->flags & DontDelete) return 0;
        *link = p->next;
        ReleaseProperty(s, p);
        return 1;
    }
    return 1;
}

void ReleaseValue(Script *s, const Value &v) {
    if (is(v, ValueType::String)) std::free(v.payload.text);
    else if (is(v, ValueType::Object)) ReleaseObject(s, v.payload.object);
}

void StoreValue(Script *s, Property *p, const Value &v) {
    Value old = p->value;
    bool old_owned = !(p->flags & NotOwned);
    p->value = v;
    if (is(v, ValueType::String)) {
        p->value.payload.text = StrDup(v.payload.text);
        p->flags &= ~NotOwned;
    } else if (is(v, ValueType::Object)) {
        if (IsDeclaredFunction(v.payload.object)) {
            p->flags |= NotOwned;
        } else {
            RetainObject(s, v.payload.object);
            p->flags &= ~NotOwned;
        }
    }
    if (old_owned) {
        if (is(old, ValueType::String)) std::free(old.payload.text);
        else if (is(old, ValueType::Object)) ReleaseObject(s, old.payload.object);
    }
}

void SetPrototype(Script *s, ScriptObject *o, ScriptObject *proto) {
    if (!o || o->prototype == proto) return;
    ScriptObject *old = o->prototype;
    RetainObject(s, proto);
    o->prototype = proto;
    ReleaseObject(s, old);
}

ScopeNode *AllocScopeNode(Script *s) {
    ScopeNode *n = pool_take(s->free_scope_nodes);
    if (!n) {
        n = static_cast<ScopeNode *>(std::malloc(sizeof(ScopeNode)));
        if (!n) throw std::bad_alloc();
    }
    n->object = nullptr;
    n->next = nullptr;
    return n;
}

void ReleaseScopeNode(Script *s, ScopeNode *n) {
    if (!n) return;
    if (!pool_give(s->free_scope_nodes, n, ScopePoolGrowth, ScopePoolLimit)) std::free(n);
}

ScriptObject *PushScope(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Object);
    // The chain's own count: a scope object stored elsewhere (`var self = this`) outlives its pop.
    RetainObject(s, o);
    ScopeNode *node = AllocScopeNode(s);
    node->object = o;
    node->next = s->scope_chain;
    s->scope_chain = node;
    return o;
}

void PopScope(Script *s) {
    ScopeNode *node = s->scope_chain;
    if (!node) {
        script_add_message(s, "tried to delete a NULL scope");
        return;
    }
    if (!node->next) {
        script_add_message(s, "tried to delete the GLOBAL scope");
        return;
    }
    s->scope_chain = node->next;
    ScriptObject *o = node->object;
    ReleaseScopeNode(s, node);
    if (o && o != &s->global_object) ReleaseObject(s, o);
}

void TrimPools(Script *s) {
    if (s->free_properties.count > PropertyPoolLimit) forget_cached_slots(s);
    while (s->free_properties.count > PropertyPoolLimit) std::free(s->free_properties.items[--s->free_properties.count]);
    while (s->free_objects.count > ObjectPoolLimit)
        std::free(record_of(s->free_objects.items[--s->free_objects.count]));
}

void FreePools(Script *s) {
    forget_cached_slots(s);
    for (int i = 0; i < s->free_scope_nodes.count; i++) std::free(s->free_scope_nodes.items[i]);
    for (int i = 0; i < s->free_properties.count; i++) std::free(s->free_properties.items[i]);
    for (int i = 0; i < s->free_objects.count; i++) std::free(record_of(s->free_objects.items[i]));
    std::free(s->free_scope_nodes.items);
    std::free(s->free_properties.items);
    std::free(s->free_objects.items);
    s->free_scope_nodes = {};
    s->free_properties = {};
    s->free_objects = {};
}
