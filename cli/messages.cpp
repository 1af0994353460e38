#include "cli/messages.h"

#include <cstdio>

void show_messages(Script *script, int from, const char *name) {
    std::fflush(stdout);
    // A message reads "LINE: TEXT": the name goes in front with a colon.
    for (int i = from; i < tm_get_msgcount(script); i++) std::fprintf(stderr, "%s:%s\n", name, tm_get_msg(script, i));
    std::fflush(stderr);
}
