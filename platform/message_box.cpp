/*
 * Prints a bracketed title and the text, with null shown as empty.
 */
#include "platform/message_box.h"

#include <cstdio>

void show_message_box(const char *title, const char *text) {
    std::fprintf(stderr, "[%s] %s\n", title ? title : "", text ? text : "");
    std::fflush(stderr);
}
