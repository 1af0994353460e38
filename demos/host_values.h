// Values the demonstration hosts hand to the library.
#pragma once

#include "tamsel.h"

// Each helper zeroes a Value, then sets the type and the matching payload member; object() stores
// the pointer without copying the object.
inline Value number(double n) {
    Value v{};
    v.type = TM_NUMBER;
    v.payload.number = n;
    return v;
}

inline Value object(ScriptObject *o) {
    Value v{};
    v.type = TM_OBJECT;
    v.payload.object = o;
    return v;
}

inline Value host_function(HostFunction f) {
    Value v{};
    v.type = TM_HOST_FUNCTION;
    v.payload.host = f;
    return v;
}
