// What a test can ask of the Script's live objects without touching records
// that may already be freed (builds without pools free them at once).
#pragma once

#include "api/script.h"

inline int LiveObjectCount(const Script *s) {
    int count = 0;
    for (const ObjectRecord *r = s->live_objects; r; r = r->next) count++;
    return count;
}

inline bool IsLive(const Script *s, const ScriptObject *o) {
    for (const ObjectRecord *r = s->live_objects; r; r = r->next)
        if (&r->object == o) return true;
    return false;
}
