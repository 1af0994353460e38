// Whole-script benchmarks through the public interface: compile once, run
// the top level per iteration.  Run build/bench/interpreter_bench.
#include <benchmark/benchmark.h>

#include "tamsel.h"

namespace {

// Swallows what the scripts print, so terminal output does not enter the timings.
void silent(const char *) {}

// Each iteration builds, compiles, runs and frees a new Script inside the timed loop, so no state
// carries over and every figure includes setup and teardown. EmptyScript shows that fixed share.
void run_script(benchmark::State &state, const char *source) {
    for (auto _ : state) {
        Script *script = tm_script_from_source(source);
        tm_set_output_handler(script, silent);
        Value result = tm_script_exec(script);
        benchmark::DoNotOptimize(result);
        // The message text belongs to the Script, so it has to be read before tm_script_free.
        if (tm_get_errcount(script) > 0) state.SkipWithError(tm_get_msg(script, 0));
        tm_script_free(script);
    }
}

// What a host pays for a Script it creates, runs and frees at once.
void EmptyScript(benchmark::State &state) { run_script(state, ""); }
BENCHMARK(EmptyScript)->Unit(benchmark::kMicrosecond);

void Arithmetic(benchmark::State &state) {
    run_script(state, "var s = 0; for (var i = 0; i < 100000; i++) { s = s + i * 2 - (i % 7); } print s;");
}
BENCHMARK(Arithmetic)->Unit(benchmark::kMillisecond);

void FunctionCalls(benchmark::State &state) {
    run_script(state, "function add(a, b) { return a + b; } var s = 0;"
                      "for (var i = 0; i < 20000; i++) { s = add(s, i); } print s;");
}
BENCHMARK(FunctionCalls)->Unit(benchmark::kMillisecond);

void Recursion(benchmark::State &state) {
    // With fib(0) = 0 and fib(1) = 1 this prints 2584 after 8361 calls of fib.
    run_script(state, "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } print fib(18);");
}
BENCHMARK(Recursion)->Unit(benchmark::kMillisecond);

void PropertyAccess(benchmark::State &state) {
    // The properties exist before the loop, so it times lookups and overwrites, not additions; o.a
    // is 5 on each pass.
    run_script(state, "var o = {a: 1, b: 2, c: 3}; var s = 0;"
                      "for (var i = 0; i < 50000; i++) { o.a = o.b + o.c; s += o.a; } print s;");
}
BENCHMARK(PropertyAccess)->Unit(benchmark::kMillisecond);

void ObjectLiterals(benchmark::State &state) {
    run_script(state, "var last; for (var i = 0; i < 20000; i++) { last = {id: i, name: 'x'}; } print last.id;");
}
BENCHMARK(ObjectLiterals)->Unit(benchmark::kMillisecond);

void ArraySort(benchmark::State &state) {
    // 7919 and 1000 share no factor, so the 300 values are distinct and start 0, 919, 838. The
    // compare function works out a Number from two, the kind the sorter may evaluate without a
    // full call.
    run_script(state, "var a = []; for (var i = 0; i < 300; i++) a.push((i * 7919) % 1000);"
                      "a.qsort(function (x, y) { return x - y; }); print a.join(',').length;");
}
BENCHMARK(ArraySort)->Unit(benchmark::kMillisecond);

void StringConcat(benchmark::State &state) {
    // The left operand grows by two characters a pass, up to a final length of 10000.
    run_script(state, "var s = ''; for (var i = 0; i < 5000; i++) { s = s + 'ab'; } print s.length;");
}
BENCHMARK(StringConcat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
