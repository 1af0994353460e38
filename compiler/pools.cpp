#include "compiler/pools.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "object/object.h"

namespace {

// Makes room for one more entry after `last`.
template <class T>
void reserve_slot(T *&pool, int last, int &capacity) {
    if (last + 1 < capacity) return;
    int grown = capacity * 2;
    T *entries = static_cast<T *>(std::realloc(pool, sizeof(T) * grown));
    if (!entries) throw std::bad_alloc();
    pool = entries;
    capacity = grown;
}

int find_text(char **pool, int last, const char *text) {
    for (int i = 0; i <= last; i++)
        if (pool[i] == text || std::strcmp(pool[i], text) == 0) return i;
    return -1;
}

}  // namespace

int intern_name_index(Script *s, const char *name) {
    int index = find_text(s->name_pool, s->name_pool_last, name);
    if (index >= 0) return index;
    reserve_slot(s->name_pool, s->name_pool_last, s->name_pool_capacity);
    s->name_pool[s->name_pool_last + 1] = StrDup(name);
    return ++s->name_pool_last;
}

char *intern_name(Script *s, const char *name) {
    int index = intern_name_index(s, name);  // may move the pool
    return s->name_pool[index];
}

int intern_string(Script *s, const char *text) {
    int index = find_text(s->string_pool, s->string_pool_last, text);
    if (index >= 0) return index;
    reserve_slot(s->string_pool, s->string_pool_last, s->string_pool_capacity);
    s->string_pool[s->string_pool_last + 1] = StrDup(text);
    return ++s->string_pool_last;
}

int intern_number(Script *s, double number) {
    for (int i = 0; i <= s->number_pool_last; i++)
        if (s->number_pool[i] == number) return i;
    reserve_slot(s->number_pool, s->number_pool_last, s->number_pool_capacity);
    s->number_pool[s->number_pool_last + 1] = number;
    return ++s->number_pool_last;
}

int emit_word(int32_t word, Machine *s) {
    if (s->code_length >= s->code_capacity) {
        int capacity = s->code_capacity * 2;
        int32_t *code = static_cast<int32_t *>(std::realloc(s->code, sizeof(int32_t) * capacity));
        if (!code) throw std::bad_alloc();
        if (s->top_code == s->code) s->top_code = code;
        s->code = code;
        s->code_capacity = capacity;
    }
    s->code[s->code_length] = word;
    return s->code_length++;
}
