// The size of a block from the C library's heap, read in constant time:
// what the Script's count of held memory adds for a text.
#pragma once

#include <cstddef>

// The usable size of `block` (which malloc, calloc or realloc returned);
// 0 for null.  Never call it on any other pointer.
size_t heap_block_size(const void *block);
