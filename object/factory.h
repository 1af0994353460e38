// Making the objects every subsystem needs: plain objects, arrays, the
// Boolean/Number/String wrappers and function objects, each with its class
// and prototype and a count of zero.  The compiler, the engine, the
// conversions, the built-in constructors and the host interface all make
// them here.
#pragma once

#include <cstdint>

#include "object/heap.h"

// The prototype objects, looked up by their global names ("ObjectPrototype",
// "FunctionPrototype", "ArrayPrototype", ...); null when the global is gone
// or no longer holds an object.
ScriptObject *GetPrototypeByName(ObjectHeap *heap, const char *global_name);
// The global object's own property `name`; the prototypes' globals and
// "this" are remembered between lookups.
Property *FindGlobalProperty(ObjectHeap *heap, const char *name);
// FindGlobalProperty(heap, "this"), which every call entered looks up.
Property *FindGlobalThis(ObjectHeap *heap);
// The global object's own property `name`, through `slot`: the record it
// remembers when that is still valid, else the one looked up now (then
// remembered).
Property *RecallGlobalSearched(ObjectHeap *heap, RememberedGlobal &slot, const char *name);
inline Property *RecallGlobal(ObjectHeap *heap, RememberedGlobal &slot, const char *name) {
    // The usual case first: the record remembered, under the same copy of the name.
    Property *p = slot.property;
    if (p && slot.records_freed == heap->records_freed && p->owner == &heap->global_record.object &&
        !(p->flags & Detached) && p->name == name)
        return p;
    return RecallGlobalSearched(heap, slot, name);
}
ScriptObject *GetObjectPrototype(ObjectHeap *heap);
ScriptObject *GetFunctionPrototype(ObjectHeap *heap);

// A new object of class Object.
ScriptObject *MakePlainObject(ObjectHeap *heap);

// An array as `new Array(elements...)` makes it: one Number element gives the
// length (and `*length_refused` is set, leaving the array without a length,
// when it is negative, NaN or infinite); otherwise the elements in order.
// The texts of String elements are taken over; Object elements are counted
// (a declared function is linked NotOwned).
ScriptObject *MakeArray(ObjectHeap *heap, Value *elements, int count, bool *length_refused);

// A Boolean, Number, Date or String object holding `primitive` in "Value"
// (a String's text is taken over, and gives the object its "length").
ScriptObject *MakeWrapper(ObjectHeap *heap, ObjectClass klass, Value primitive);
// A String object holding a copy of `text`, whose length in bytes is `length`.
ScriptObject *MakeStringWrapper(ObjectHeap *heap, const char *text, size_t length);

// A function object for compiled code: "length", "#func" (the Code value,
// taken over) and a fresh "prototype" object linked back by "constructor".
ScriptObject *MakeFunctionObject(ObjectHeap *heap, int parameter_count, Value code);
