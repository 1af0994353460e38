// How the tamsel command shows a Script's messages: on standard error, each
// as NAME:LINE: TEXT, after whatever the script printed.
#pragma once

#include "tamsel.h"

// Shows the messages from index `from` on, with `name` in front.
void show_messages(Script *script, int from, const char *name);
