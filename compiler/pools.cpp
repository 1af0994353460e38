#include "compiler/pools.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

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

}  // namespace

// The pools' entries by content.  The keys view the pooled texts, which
// never move or change while the Script lives.  Numbers compare with ==, as
// the language compares them: 0 and -0 share an entry, and NaN gets a new
// one each time.
struct LiteralIndex {
    std::unordered_map<std::string_view, int> names;
    std::unordered_map<std::string_view, int> strings;
    std::unordered_map<double, int> numbers;
};

namespace {

LiteralIndex &index_of(Script *s) {
    if (!s->literal_index) {
        auto *index = new LiteralIndex;
        // Entries made before the first lookup (the Script's setup adds some).
        for (int i = s->name_pool_last; i >= 0; i--) index->names[s->name_pool[i]] = i;
        for (int i = s->string_pool_last; i >= 0; i--) index->strings[s->string_pool[i]] = i;
        for (int i = s->number_pool_last; i >= 0; i--) index->numbers[s->number_pool[i]] = i;
        s->literal_index = index;
    }
    return *s->literal_index;
}

// Index of `text` in the pool, appending a heap copy when absent.
int intern_text(std::unordered_map<std::string_view, int> &index, char **&pool, int &last, int &capacity,
                const char *text) {
    auto found = index.find(text);
    if (found != index.end()) return found->second;
    reserve_slot(pool, last, capacity);
    char *copy = StrDup(text);
    pool[last + 1] = copy;
    index.emplace(copy, last + 1);
    return ++last;
}

}  // namespace

int intern_name_index(Script *s, const char *name) {
    return intern_text(index_of(s).names, s->name_pool, s->name_pool_last, s->name_pool_capacity, name);
}

char *intern_name(Script *s, const char *name) {
    int index = intern_name_index(s, name);  // may move the pool
    return s->name_pool[index];
}

int intern_string(Script *s, const char *text) {
    return intern_text(index_of(s).strings, s->string_pool, s->string_pool_last, s->string_pool_capacity, text);
}

int intern_key(Script *s, const char *text) {
    if (KeyIsPooled(text)) intern_name_index(s, text);
    return intern_string(s, text);
}

const char *pooled_name(Machine *machine, const char *text) {
    Script *s = machine->script;
    auto &names = index_of(s).names;
    auto found = names.find(text);
    return found == names.end() ? nullptr : s->name_pool[found->second];
}

int intern_number(Script *s, double number) {
    auto &numbers = index_of(s).numbers;
    auto found = numbers.find(number);
    if (found != numbers.end()) return found->second;
    reserve_slot(s->number_pool, s->number_pool_last, s->number_pool_capacity);
    s->number_pool[s->number_pool_last + 1] = number;
    numbers.emplace(number, s->number_pool_last + 1);
    return ++s->number_pool_last;
}

void free_literal_index(Script *s) {
    delete s->literal_index;
    s->literal_index = nullptr;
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
