// Values a host builds to hand to a Script.
#pragma once

#include "tamsel.h"

inline Value number(double d) {
    Value v{};
    v.type = TM_NUMBER;
    v.payload.number = d;
    return v;
}

inline Value object(ScriptObject *o) {
    Value v{};
    v.type = TM_OBJECT;
    v.payload.object = o;
    return v;
}

inline Value host(HostFunction f) {
    Value v{};
    v.type = TM_HOST_FUNCTION;
    v.payload.host = f;
    return v;
}
