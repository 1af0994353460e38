// Which source line each instruction of a code array was compiled from.
//
// The compiler closes every code array with END and appends the array's
// line table right behind it: LineTableMark, the number of entries, then
// that many pairs (code position, line) with the positions ascending.  An
// entry holds from its position up to the next entry's.  The engine never
// reads the table while it runs: only a message recorded during a run looks
// the line of the running instruction up, so the table costs nothing per
// instruction.
//
// Every code array the engine runs has at least one word behind its END:
// the table's mark, or any other word for an array made without a table.
#pragma once

#include <cstdint>

struct Run;

constexpr int32_t LineTableMark = 0x4C696E65;  // "Line"

// The line the instruction at `pc` of `code` was compiled from; 0 when the
// array carries no table (or `pc` lies before its first entry).
int instruction_line(const int32_t *code, int pc);

// The line of the instruction `run` is executing; 0 when unknown.
int running_line(const Run &run);
