// The host's property and object interface: thin, null-safe wrappers over
// the object model.  No function here records a message.
#include <cstdio>
#include <cstdlib>

#include "api/script.h"
#include "object/factory.h"
#include "object/object.h"
#include "platform/fault.h"
#include "vm/conversions.h"

extern "C" {

TM_API Property *tm_get_property(ScriptObject *object, const char *name) {
    if (!object || !name) return nullptr;
    // FindProperty follows the prototype chain, so the property returned may belong to a
    // prototype, and a host that writes through it changes every object inheriting from it.
    return handed_out(FindProperty(name, object));
}

TM_API Property *tm_get_global_property(Script *s, const char *name) {
    if (!s || !name) return nullptr;
    return handed_out(FindProperty(name, &s->global_record.object));
}

TM_API Property *tm_add_property(Script *s, ScriptObject *object, const char *name, Value value) {
    if (!s || !object || !name) return nullptr;
    Property *result = nullptr;
    run_guarded([&] {
        Property *p = FindOwnProperty(name, object);
        // Only an own property is tested with CanPut; a name found just on a prototype gets a new
        // own property that shadows it. A refused value is dropped, and the caller still receives
        // the existing property.
        if (p && !CanPut(name, object)) {
            if (is(value, ValueType::String)) std::free(value.payload.text);  // taken over, not stored
            result = p;
            return;
        }
        // The property keeps a copy of the name: the host's text may go.
        if (!p) p = PrependProperty(s, StrDup(name), null_value(), NameOwned, object);
        // The value's String text moves into the property without a copy, so the host must not
        // free or reuse it afterwards, unlike with tm_set_property_data.
        StoreMovedValue(s, p, value);
        result = p;
    });
    return result;
}

TM_API Property *tm_add_global_property(Script *s, const char *name, Value value) {
    if (!s) return nullptr;
    return tm_add_property(s, &s->global_record.object, name, value);
}

TM_API void tm_set_property_data(Script *s, Property *p, Value value) {
    // A ReadOnly or Internal property is left as it is, and the host gets no sign of the refusal.
    if (!s || !p || (p->flags & (ReadOnly | Internal))) return;
    run_guarded([&] {
        StoreValue(s, p, value);  // the host keeps its text
    });
}

// No text is copied: a returned String still points at the property's own text, which a later
// store to that property may release.
TM_API Value tm_get_property_data(Property *p) { return p ? handed_out(p->value) : null_value(); }

TM_API Property *tm_set_property_flag(Property *p, int flags) {
    // Flags are only added here: setting ReadOnly and later DontEnum leaves both in force.
    if (p) p->flags |= static_cast<uint32_t>(flags);
    return p;
}

TM_API int tm_get_property_flags(Property *p) { return p ? static_cast<int>(p->flags) : 0; }

TM_API int tm_delete_property(Script *s, ScriptObject *object, const char *name) {
    if (!s || !object || !name) return 0;
    int result = 0;
    run_guarded([&] { result = DeleteProperty(s, name, object); });
    return result;
}

TM_API int tm_delete_global_property(Script *s, const char *name) {
    if (!s) return 0;
    return tm_delete_property(s, &s->global_record.object, name);
}

TM_API ScriptObject *tm_construct_object(Script *s) {
    if (!s) return nullptr;
    ScriptObject *made = nullptr;
    run_guarded([&] { made = MakePlainObject(s); });
    // Until the host stores the object somewhere, no script value refers to it, so this keeps the
    // cycle collector from reclaiming it.
    KeepForHost(made);
    return made;
}

TM_API ScriptObject *tm_construct_array(Script *s) {
    if (!s) return nullptr;
    ScriptObject *made = nullptr;
    bool length_refused = false;
    run_guarded([&] { made = MakeArray(s, nullptr, 0, &length_refused); });
    KeepForHost(made);
    return made;
}

TM_API void tm_set_array_elem(Script *s, ScriptObject *array, Value value, int index) {
    if (!s || !array || index < 0 || class_of(array) != ObjectClass::Array) return;
    run_guarded([&] {
        // The largest int has ten digits, so the name and its terminator need at most 11 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "%d", index);
        Property *p = FindOwnProperty(name, array);
        // A missing or inherited element becomes an own one; the host keeps its text.
        if (!p) p = PrependProperty(s, ElementName(index), null_value(), 0, array);
        StoreValue(s, p, value);
        Property *length = FindProperty("length", array);
        double current = length ? IntegerOf(s, length->value) : 0;
        // Worked out as a double because index + 1 would overflow an int at 2147483647.
        double wanted = static_cast<double>(index) + 1.0;
        // The length only grows: with length 3, storing index 5 makes it 6, while storing index 1
        // wants 2 and leaves it at 3.
        if (current < wanted) {
            // Stored by the store rule: a host may have put a String there.
            if (length && length->owner == array) StoreValue(s, length, number_value(wanted));
            else PrependProperty(s, "length", number_value(wanted), DontEnum | DontDelete, array);
        }
    });
}

TM_API ScriptObject *tm_alloc_object(Script *s) {
    if (!s) return nullptr;
    ScriptObject *o = nullptr;
    run_guarded([&] { o = AllocObject(s); });
    KeepForHost(o);
    return o;
}

TM_API Property *tm_alloc_property(Script *s) {
    if (!s) return nullptr;
    Property *p = nullptr;
    run_guarded([&] { p = AllocProperty(s); });
    return p;
}

TM_API void tm_free_object(Script *s, ScriptObject *object) {
    if (!s || !object) return;
    run_guarded([&] { ReleaseObject(s, object); });
}

TM_API void tm_free_property(Script *s, Property *p) {
    if (!s || !p) return;
    run_guarded([&] { ReleaseProperty(s, p); });
}

}  // extern "C"
