// A message box for console hosts: the title and the text go to standard error.
#pragma once

void show_message_box(const char *title, const char *text);
