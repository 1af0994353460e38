// The Script's life as the interface drives it.  The record itself is
// composed in compiler/script.h from the sub-records each subsystem owns.
#pragma once

#include "compiler/script.h"

// Sets up every field of a freshly allocated Script (pools, stacks, code,
// global object) and builds the global environment.
void script_setup(Script *script);
// Releases everything the Script owns, and the record itself.
void script_destroy(Script *script);
