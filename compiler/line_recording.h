// Recording, while code is emitted, the source line of every instruction,
// and closing each code array with its line table (vm/line_table.h).
//
// Code arrays are compiled nested (a function body inside the code that
// declares it, an eval text inside a running program), so the tables being
// built form a stack: a level is opened when a fresh array starts, and
// closed, which writes the table behind the array's END, when the array is
// finished; a compilation that is given up drops its levels.
#pragma once

#include "compiler/script.h"

// The number of levels open: what drop_line_tables goes back to.
int line_table_depth(Script *script);
// A fresh code array starts: its instructions are recorded from now on.
void open_line_table(Script *script);
// Notes phrase_line for the instruction about to be emitted at code_length
// into the innermost level (nothing when no level is open).
void note_instruction_line(Script *script);
// The innermost array has just received its END: appends its line table
// (an empty one when no level is open) and closes the level.
void close_line_table(Script *script);
// Drops the levels above `depth` without writing their tables.
void drop_line_tables(Script *script, int depth);
// Frees the record of open levels (with the Script).
void free_line_recorder(Script *script);
