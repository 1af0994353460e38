// The command line of the tamsel command:
//
//   tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
//
// Options come first; the first word that is not an option (or the word
// after "--") is the script, and every word after it an argument of the
// script.  Each option is one row of the table in options.cpp: a new one is
// a row, a field here and a line of the help text that the table prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tamsel.h"

struct Options {
    int threshold = 0;              // --threshold N: instructions per slice; 0 for no budget
    int64_t max_steps = 0;          // --max-steps N: the run's step limit; 0 for none
    int64_t max_time = 0;           // --max-time MS: the run's time limit in milliseconds; 0 for none
    int64_t max_memory = 0;         // --max-memory SIZE: the Script's memory limit in bytes; 0 for none
    const char *eval_text = nullptr; // -e TEXT: the script is this text
    const char *file = nullptr;      // the script file; "-" for standard input
    std::vector<const char *> args;  // the script's arguments (its global ARGS)
    bool help = false;
    bool version = false;
};

// Reads the command line into `options`.  False with `error` set (a text for
// "tamsel: ERROR") for a command line that cannot run.
bool parse_options(int argc, char **argv, Options &options, std::string &error);

// Sets the Script's hard limits that the options ask for.
void apply_limits(Script *script, const Options &options);

// The usage text, options included; the usage line alone.
std::string usage_text();
std::string usage_line();
