// Reading a script's text for the tamsel command.
#pragma once

#include <string>

// Reads the file at `path` into `text`.  False with `error` set to the
// system's reason (strerror) when it cannot: missing, unreadable, a directory.
bool read_script_file(const char *path, std::string &text, std::string &error);

// Reads standard input to its end (on a terminal, one Ctrl-D at the start
// of a line ends it).  False with `error` set on a read error.
bool read_standard_input(std::string &text, std::string &error);

// Makes a file's text ready to compile: a UTF-8 byte-order mark is dropped,
// a first line starting with "#!" is emptied (its line still counts), and
// the text ends at a NUL byte, as the compiler would.
void prepare_source(std::string &text);
