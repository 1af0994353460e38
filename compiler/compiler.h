// The compiler's entry points.
#pragma once

#include "compiler/script.h"

// Parses the Script's input (source_text or input_file) as a whole program,
// emitting code into `code`.  0 accepted, 1 aborted after a syntax error,
// 2 parser stack exhausted.  What counts is error_count.
int parse(Script *script);

// Puts the compiler state back after a compilation that stopped part-way:
// frees the code arrays of compile frames above `frame_depth`, restores the
// enclosing code array, pops compile scopes down to `scope`, and resets the
// nesting counters to the given values.
void compiler_unwind(Script *script, int frame_depth, ScopeNode *scope, int function_depth, int loop_depth);

// True when `text` is a valid parameter name: a letter, "_" or "$", then
// letters, digits, "_" or "$".
bool is_parameter_name(const char *text);
