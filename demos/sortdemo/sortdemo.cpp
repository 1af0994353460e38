// sortdemo - sorts the same 100 numbers with three scripts (quick sort,
// selection sort and bubble sort), twenty times each, on 60 threads at once.
// Each worker builds its own array from the shared numbers, hands it to its
// script's sorting function and frees it afterwards.  The scripts are read
// from the working directory.
#include <cstdint>
#include <cstdio>

#include "platform/threads.h"
#include "tamsel.h"

namespace {

constexpr int Count = 100;
constexpr int Rounds = 20;

// The shared numbers: filled by the main thread before any worker starts,
// only read afterwards.
int numbers[Count];

// The demo's own generator with a fixed seed, so every run sorts the same
// numbers and the library's generator is left alone.
void fill_numbers() {
    uint32_t state = 12345;
    for (int &n : numbers) {
        state = state * 1103515245u + 12345u;
        n = static_cast<int>((state >> 16) % 100);
    }
}

struct SortKind {
    const char *file;
    const char *function;
    bool with_bounds;  // the function also takes the first and last index
    const char *done_line;
};

const SortKind QuickSort = {"qsort.txt", "qsort", true, "QSORT DONE\n"};
const SortKind BubbleSort = {"bubblesort.txt", "bubblesort", false, "BSORT DONE\n"};
const SortKind SelectionSort = {"selectionsort.txt", "selectionsort", false, "SSORT DONE\n"};

void worker(const SortKind &kind) {
    Script *script = tm_script_from_file(kind.file);
    ScriptObject *array = tm_construct_array(script);
    for (int i = 0; i < Count; i++) tm_set_array_elem(script, array, tm_number(numbers[i]), i);
    if (script && tm_get_errcount(script) == 0) {
        Value args[3] = {tm_object(array), tm_number(0), tm_number(Count - 1)};
        Value result{};
        tm_call_by_name(script, kind.function, args, kind.with_bounds ? 3 : 1, &result);
    } else if (!script) {
        std::fprintf(stderr, "%s: cannot open the script\n", kind.file);
    } else {
        std::fprintf(stderr, "%s: the script did not compile, %s is not called\n", kind.file, kind.function);
        for (int i = 0; i < tm_get_msgcount(script); i++)
            std::fprintf(stderr, "%s: %s\n", kind.file, tm_get_msg(script, i));
    }
    tm_free_object(script, array);
    tm_script_free(script);
    std::fputs(kind.done_line, stderr);
}

}  // namespace

int main() {
    fill_numbers();
    ThreadGroup workers;
    for (int round = 0; round < Rounds; round++) {
        workers.start([] { worker(QuickSort); });
        workers.start([] { worker(SelectionSort); });
        workers.start([] { worker(BubbleSort); });
    }
    workers.wait_all();
    std::printf("\n\n\t\t\tALL THREADS DONE\n");
    return 0;
}
