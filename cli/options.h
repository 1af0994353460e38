// The command line of the tamsel command:
//
//   tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
//
// Options come first; the first word that is not an option (or the word
// after "--") is the script, and every word after it an argument of the
// script.  Each option is one row of the table in options.cpp: a new one is
// a row, a field here and a line of the help text that the table prints.
#pragma once

#include <string>
#include <vector>

struct Options {
    int threshold = 0;              // --threshold N: instructions per slice; 0 for no budget
    const char *eval_text = nullptr; // -e TEXT: the script is this text
    const char *file = nullptr;      // the script file; "-" for standard input
    std::vector<const char *> args;  // the script's arguments (its global ARGS)
    bool help = false;
    bool version = false;
};

// Reads the command line into `options`.  False with `error` set (a text for
// "tamsel: ERROR") for a command line that cannot run.
bool parse_options(int argc, char **argv, Options &options, std::string &error);

// The usage text, options included; the usage line alone.
std::string usage_text();
std::string usage_line();
