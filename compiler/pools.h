// The program's storage: the code array and the three literal pools.
// Literal entries are appended at last+1 and kept until the Script is freed;
// a full pool or code array doubles.  Instructions carry the indexes.
#pragma once

#include "compiler/script.h"

// Appends one word to `code`, doubling the array when full; returns its index.
int emit_word(int32_t word, Machine *machine);

// Index of the name in name_pool, appending a heap copy when absent.
int intern_name_index(Script *script, const char *name);
// The pooled text equal to `name` (same pool): lives as long as the Script.
char *intern_name(Script *script, const char *name);
// Index of the text in string_pool (entry 0 is "undefined").
int intern_string(Script *script, const char *text);
// Index of an object literal's key in string_pool; a key the name pool
// keeps too (KeyIsPooled) is put there as well, where the engine finds it
// (pooled_name).
int intern_key(Script *script, const char *text);
// The name pool's copy of `text`, or null: looks, never adds (the
// Machine's pooled_name).
const char *pooled_name(Machine *machine, const char *text);
// Index of the number in number_pool; equal numbers share an entry.
int intern_number(Script *script, double number);
// Frees the index of the pools (the pools themselves stay).
void free_literal_index(Script *script);
