// The Script's life as the interface drives it.  The record itself is
// composed in compiler/script.h from the sub-records each subsystem owns.
#pragma once

#include "compiler/script.h"
#include "object/object.h"

// Sets up every field of a freshly allocated Script (pools, stacks, code,
// global object) and builds the global environment.
void script_setup(Script *script);
// Releases everything the Script owns, and the record itself.
void script_destroy(Script *script);

// What the interface hands to the host: an object in it is kept for the host
// from the cycle collector (object/object.h, KeepForHost).  Returns its argument.
inline const Value &handed_out(const Value &value) {
    if (is(value, ValueType::Object)) KeepForHost(value.payload.object);
    return value;
}
inline Property *handed_out(Property *property) {
    if (property) handed_out(property->value);
    return property;
}
