// The interactive prompt: statements read line by line with line editing
// and history, run in one Script that keeps its globals from line to line.
#pragma once

#include "cli/options.h"

// Runs the prompt on the terminal until `exit;` or Ctrl-D.  Returns the
// command's exit status.
int run_prompt(const Options &options);
