/*
 * Builds the script objects the engine needs: plain objects, arrays, primitive wrappers and
 * functions. Each maker allocates an object, sets its class and links the prototype that a global
 * names at that moment, then adds the properties its class needs. Those globals are found through
 * remembered slots in the heap, which are checked before use and refilled by a search when stale.
 */
#include "object/factory.h"

#include <cmath>
#include <cstring>

#include "object/object.h"

namespace {

// An array's length stays writable, while a string wrapper's is also ReadOnly.
constexpr uint32_t LengthFlags = DontEnum | DontDelete;
constexpr uint32_t WrapperLengthFlags = ReadOnly | DontEnum | DontDelete;

// The globals looked up on every object made or call entered, in the order
// of ObjectHeap::global_slots.
constexpr const char *SlotNames[GlobalSlotCount] = {
    "ObjectPrototype", "FunctionPrototype", "ArrayPrototype", "StringPrototype", "BooleanPrototype",
    "NumberPrototype", "DatePrototype",     "RegExPrototype", "this",
};

}  // namespace

// The slot's freed-record count is compared before the property is read, because a freed record
// must not be touched. One free of any record makes the slot stale: filled at count 5, it is
// searched again at 6. A miss is stored as null, so an absent name is searched for each time.
Property *RecallGlobalSearched(ObjectHeap *heap, RememberedGlobal &slot, const char *name) {
    ScriptObject *global = &heap->global_record.object;
    Property *p = slot.property;
    // A deleted record is Detached or has been reset; a freed one is caught by the count.
    if (p && slot.records_freed == heap->records_freed && p->owner == global && !(p->flags & Detached) &&
        SameName(p->name, name))
        return p;
    p = FindOwnProperty(name, global);
    slot = {p, heap->records_freed};
    return p;
}

// Goes straight to the last slot without comparing names; the assertion stops the build if the
// table's last entry is no longer "this".
Property *FindGlobalThis(ObjectHeap *heap) {
    constexpr int this_slot = GlobalSlotCount - 1;
    static_assert(SlotNames[this_slot][0] == 't' && SlotNames[this_slot][4] == '\0');
    return RecallGlobal(heap, heap->global_slots[this_slot], SlotNames[this_slot]);
}

Property *FindGlobalProperty(ObjectHeap *heap, const char *name) {
    for (int i = 0; i < GlobalSlotCount; i++)
        if (SameName(SlotNames[i], name)) return RecallGlobal(heap, heap->global_slots[i], name);
    return FindOwnProperty(name, &heap->global_record.object);
}

namespace {

ScriptObject *new_object(ObjectHeap *heap, ObjectClass klass, const char *prototype_name) {
    ScriptObject *o = AllocObject(heap);
    set_class(o, klass);
    SetPrototype(heap, o, GetPrototypeByName(heap, prototype_name));
    return o;
}

// Adds element k, counted as the store rule counts.
void add_element(ObjectHeap *heap, ScriptObject *array, int k, Value v) {
    // A declared function is stored NotOwned and uncounted; other objects gain the one count that
    // the property holds.
    uint32_t flags = 0;
    if (is(v, ValueType::Object) && v.payload.object) {
        if (IsDeclaredFunction(v.payload.object)) flags = NotOwned;
        else RetainObject(heap, v.payload.object);
    }
    PrependProperty(heap, ElementName(k), v, flags, array);
}

// A length given as a number: its value modulo 2^32.
double array_length(double x) {
    // For example, 4294967298.7 is cut to 4294967298 and gives 2.
    double k = std::fmod(std::trunc(x), 4294967296.0);
    return k < 0 ? k + 4294967296.0 : k;
}

}  // namespace

// The pointer is borrowed: no count is added. Null when the global is absent or holds something
// other than an Object.
ScriptObject *GetPrototypeByName(ObjectHeap *heap, const char *global_name) {
    Property *p = FindGlobalProperty(heap, global_name);
    return p && is(p->value, ValueType::Object) ? p->value.payload.object : nullptr;
}
ScriptObject *GetObjectPrototype(ObjectHeap *heap) { return GetPrototypeByName(heap, "ObjectPrototype"); }
ScriptObject *GetFunctionPrototype(ObjectHeap *heap) { return GetPrototypeByName(heap, "FunctionPrototype"); }

ScriptObject *MakePlainObject(ObjectHeap *heap) {
    ScriptObject *o = new_object(heap, ObjectClass::Object, "ObjectPrototype");
    StartCountAtZero(heap, o);
    return o;
}

// A single Number is a length, not an element: 3 alone gives length 3 and no elements, while 3 and
// 4 give length 2. A negative, NaN or infinite length sets *length_refused and still returns an
// array, without a length property. The flag is never cleared here, so the caller must initialise
// it.
ScriptObject *MakeArray(ObjectHeap *heap, Value *elements, int count, bool *length_refused) {
    ScriptObject *o = new_object(heap, ObjectClass::Array, "ArrayPrototype");
    if (count == 1 && is(elements[0], ValueType::Number)) {
        double x = elements[0].payload.number;
        if (x < 0 || std::isnan(x) || std::isinf(x)) *length_refused = true;
        else PrependProperty(heap, "length", number_value(array_length(x)), LengthFlags, o);
    } else {
        PrependProperty(heap, "length", number_value(count), LengthFlags, o);
        // String entries in the caller's array become undefined, so their texts have one owner;
        // Object entries stay, since the element holds its own count.
        for (int k = 0; k < count; k++) {
            add_element(heap, o, k, elements[k]);
            // The text now belongs to the element.
            if (is(elements[k], ValueType::String)) elements[k] = undefined_value();
        }
    }
    StartCountAtZero(heap, o);
    return o;
}

namespace {

ScriptObject *make_wrapper(ObjectHeap *heap, ObjectClass klass, Value primitive, size_t length) {
    const char *prototype = klass == ObjectClass::Boolean  ? "BooleanPrototype"
                            : klass == ObjectClass::Number ? "NumberPrototype"
                            : klass == ObjectClass::Date   ? "DatePrototype"
                                                           : "StringPrototype";
    ScriptObject *o = new_object(heap, klass, prototype);
    PrependProperty(heap, "Value", primitive, Internal, o);
    if (klass == ObjectClass::String)
        PrependProperty(heap, "length", number_value(static_cast<double>(length)), WrapperLengthFlags, o);
    StartCountAtZero(heap, o);
    return o;
}

}  // namespace

ScriptObject *MakeWrapper(ObjectHeap *heap, ObjectClass klass, Value primitive) {
    // A String primitive must have non-null text, because it is measured here.
    size_t length = klass == ObjectClass::String ? std::strlen(primitive.payload.text) : 0;
    return make_wrapper(heap, klass, primitive, length);
}

ScriptObject *MakeStringWrapper(ObjectHeap *heap, const char *text, size_t length) {
    return make_wrapper(heap, ObjectClass::String, string_value(StrDup(text, length)), length);
}

ScriptObject *MakeFunctionObject(ObjectHeap *heap, int parameter_count, Value code) {
    ScriptObject *f = new_object(heap, ObjectClass::Function, "FunctionPrototype");
    SetOwnProperty(heap, "length", number_value(parameter_count), f)->flags |= ReadOnly | DontEnum | DontDelete;
    SetOwnProperty(heap, "#func", code, f)->flags |= DontEnum | DontDelete | Internal;

    ScriptObject *p = MakePlainObject(heap);
    // The function owns its prototype object, so this back link is uncounted; a count here would
    // make the two keep each other alive.
    SetOwnProperty(heap, "constructor", object_value(f), p)->flags |= DontEnum | NotOwned;
    // The "prototype" property owns its object: one count.
    SetOwnProperty(heap, "prototype", object_value(p), f)->flags |= DontDelete;
    RetainObject(heap, p);
    return f;
}
