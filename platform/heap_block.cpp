/*
 * Asks the C library for a block's usable size, which can exceed the size requested.
 */
#include "platform/heap_block.h"

#if defined(_WIN32)
#include <malloc.h>
size_t heap_block_size(const void *block) { return block ? _msize(const_cast<void *>(block)) : 0; }
#else
#include <malloc.h>
size_t heap_block_size(const void *block) { return block ? malloc_usable_size(const_cast<void *>(block)) : 0; }
#endif
