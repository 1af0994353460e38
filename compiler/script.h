// The Script record: one compiled script with its code, global object,
// pools, stacks and message list.  Everything the compiler and the engine
// keep between calls lives here; nothing is global.  It is composed in this
// one place from the sub-records each subsystem owns:
//   ObjectHeap     (object/heap.h)        global object, pools, lists, deferred release
//   MessageList    (vm/messages.h)        diagnostics
//   Machine        (vm/machine_state.h)   program, stacks, frames, budget, handlers
//   CompilerState  (below)                the source and the parse in progress
// Each subsystem's functions take the narrowest of these they need; a
// Script converts to each of them.
#pragma once

#include <cstdio>

#include "vm/machine_state.h"

struct ParseEntry;    // compiler/codegen.h
struct LiteralIndex;  // compiler/pools.cpp
struct LineRecorder;  // compiler/line_recording.cpp

struct CompilerState {
    FILE *input_file;
    const char *source_text;  // not owned
    int source_pos;
    int source_length;        // length of source_text, for at_end

    int function_depth;
    int loop_depth;
    int regex_allowed;
    // The top level failed to compile: the Script can never run.
    int compile_failed;

    // Where the parse in progress began (what a syntax error unwinds to);
    // null when no parse is running.
    ParseEntry *parse_entry;

    // Where each pooled name, text and number sits, so that interning takes
    // the same time however large the pools grow; made on first use.
    LiteralIndex *literal_index;

    // The line of the last token of the phrase being reduced: the line its
    // instructions are recorded against.
    int phrase_line;
    // The line tables of the code arrays being compiled; made on first use.
    LineRecorder *line_recorder;
    // The token the parser read last, for a syntax error to name: its code,
    // and its text (names) or pool index (strings, numbers).
    int last_token;
    const char *last_token_text;
    int last_token_index;

    // Makes the object of a regular-expression literal from its pattern and
    // flags (two Strings, taken over); installed with the built-ins.
    NativeFunction make_regexp;
};

struct Script : Machine, CompilerState {};
