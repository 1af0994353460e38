// The Script lifecycle through the public header only: null arguments,
// files, messages, strings, and loading the library repeatedly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tamsel.h"

namespace {

// Exercises the edges of a Script's life: null arguments to the interface, empty sources, string
// ownership, source files, threads and library reloading. Most tests create a Script, use it
// briefly and free it with tm_script_free, while strings written by tm_write_str are released
// separately with tm_free. Several steps have no assertion of their own and pass by returning
// without a crash. The tests share no mutable state, and the threaded one gives each thread its
// own Scripts and its own result slot.
TEST(Interface, NullArgumentsAreHarmless) {
    EXPECT_EQ(tm_script_from_file(nullptr), nullptr);
    EXPECT_EQ(tm_script_from_source(nullptr), nullptr);
    EXPECT_EQ(tm_script_exec(nullptr).type, TM_NULL);
    Value result;
    // Set to something other than null beforehand, so the check proves that the call wrote the
    // result even without a Script.
    result.type = TM_NUMBER;
    tm_call_by_name(nullptr, "f", nullptr, 0, &result);
    EXPECT_EQ(result.type, TM_NULL);
    tm_call_by_name(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(tm_eval(nullptr, "x = 1;").type, TM_NULL);
    EXPECT_STREQ(tm_get_msg(nullptr, 0), "");
    EXPECT_EQ(tm_get_msgcount(nullptr), 0);
    EXPECT_EQ(tm_get_errcount(nullptr), 0);
    EXPECT_EQ(tm_set_output_handler(nullptr, nullptr), nullptr);
    EXPECT_EQ(tm_set_input_handler(nullptr, nullptr), nullptr);
    tm_set_threshold(nullptr, 5);
    tm_script_free(nullptr);
    tm_free(nullptr);
    tm_write_str("x", nullptr);

    EXPECT_EQ(tm_get_property(nullptr, "x"), nullptr);
    EXPECT_EQ(tm_get_global_property(nullptr, "x"), nullptr);
    Value v{};
    EXPECT_EQ(tm_add_property(nullptr, nullptr, "x", v), nullptr);
    EXPECT_EQ(tm_add_global_property(nullptr, "x", v), nullptr);
    tm_set_property_data(nullptr, nullptr, v);
    EXPECT_EQ(tm_get_property_data(nullptr).type, TM_NULL);
    EXPECT_EQ(tm_set_property_flag(nullptr, 1), nullptr);
    EXPECT_EQ(tm_get_property_flags(nullptr), 0);
    EXPECT_EQ(tm_delete_property(nullptr, nullptr, "x"), 0);
    EXPECT_EQ(tm_delete_global_property(nullptr, "x"), 0);
    EXPECT_EQ(tm_construct_object(nullptr), nullptr);
    EXPECT_EQ(tm_construct_array(nullptr), nullptr);
    tm_set_array_elem(nullptr, nullptr, v, 0);
    EXPECT_EQ(tm_alloc_object(nullptr), nullptr);
    EXPECT_EQ(tm_alloc_property(nullptr), nullptr);
    tm_free_object(nullptr, nullptr);
    tm_free_property(nullptr, nullptr);

    // With a live Script the remaining arguments are null one at a time, so the null Script can no
    // longer be what stops the call.
    Script *s = tm_script_from_source("");
    ASSERT_NE(s, nullptr);
    tm_call_by_name(s, "anything", nullptr, 0, nullptr);  // no result pointer: nothing happens
    tm_call_by_name(s, nullptr, nullptr, 0, &result);
    EXPECT_EQ(result.type, TM_NULL);
    EXPECT_EQ(tm_eval(s, nullptr).type, TM_NULL);
    EXPECT_EQ(tm_add_property(s, nullptr, "x", v), nullptr);
    EXPECT_EQ(tm_add_global_property(s, nullptr, v), nullptr);
    tm_script_free(s);
}

TEST(Interface, WriteStrCopiesAndKeepsTheAuxWord) {
    Value v;
    v.aux = 77;
    tm_write_str(nullptr, &v);
    EXPECT_EQ(v.type, TM_STRING);
    EXPECT_STREQ(v.payload.text, "");
    EXPECT_EQ(v.aux, 77u);
    tm_free(v.payload.text);
    const char text[] = "hello";
    // v still holds the pointer just freed: tm_write_str overwrites the payload without releasing
    // it, so the caller must free an old string first.
    tm_write_str(text, &v);
    EXPECT_NE(v.payload.text, text);
    EXPECT_STREQ(v.payload.text, "hello");
    tm_free(v.payload.text);
}

TEST(Interface, EmptyScriptCompilesAndRuns) {
    Script *s = tm_script_from_source("");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tm_get_errcount(s), 0);
    EXPECT_EQ(tm_get_msgcount(s), 0);
    // The index equals the message count, one past the last message, and yields an empty string,
    // not null.
    EXPECT_STREQ(tm_get_msg(s, tm_get_msgcount(s)), "");
    EXPECT_EQ(tm_script_exec(s).type, TM_NULL);
    tm_script_free(s);
}

TEST(Interface, ThresholdIgnoresBudgetsOfZeroOrLess) {
    Script *s = tm_script_from_source("");
    tm_set_threshold(s, 0);
    tm_set_threshold(s, -4);
    // A TM_NULL result, not TM_SUSPENDED, shows that neither value took effect as a budget.
    EXPECT_EQ(tm_script_exec(s).type, TM_NULL);
    tm_script_free(s);
}

class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing a file.
        std::snprintf(path, sizeof path, "/tmp/tamsel-test-%d.js", static_cast<int>(getpid()));
        FILE *f = std::fopen(path, "w");
        ASSERT_NE(f, nullptr);
        std::fputs("", f);
        std::fclose(f);
    }
    // Removing a file needs write permission on its directory, not on the file, so this works
    // after the test has made it read-only.
    void TearDown() override { unlink(path); }
    char path[64];
};

TEST_F(ScriptFile, FilesNeedUpdateAccess) {
    Script *s = tm_script_from_file(path);
    ASSERT_NE(s, nullptr);
    tm_script_free(s);
    chmod(path, 0444);
    EXPECT_EQ(tm_script_from_file(path), nullptr) << "a read-only file is refused";
    EXPECT_EQ(tm_script_from_file("/nonexistent/file.js"), nullptr);
}

// Shared by all the threads, so it touches no state; appending to a common string here would be a
// data race.
void discard(const char *) {}

TEST(Interface, ScriptsOnManyThreadsAtOnce) {
    // Each thread compiles, runs, calls into and frees its own Scripts under
    // hard limits; the scripts reach the compiler, the engine, the built-ins
    // and the Script's random generator.
    const char *source =
        "function work(n) { var a = []; for (var i = 0; i < n; i++) a.push((i * 7) % 13);"
        "  a.qsort(function (x, y) { return x - y; }); var o = {list: a, r: Math.random()};"
        "  var f = Function('a', 'return a;'); eval('o.k = 1;'); return o.list.join(',').length + f(o.k); }"
        "print work(20);";
    std::vector<std::thread> threads;
    // One int per thread, so the counters need no lock. Failures are only counted in the threads
    // and asserted on the main thread after the join.
    std::vector<int> failures(8, 0);
    // t is captured by value because the loop changes it while threads run. The source and the
    // counters are captured by reference, which holds because every thread is joined before they
    // go out of scope.
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; i++) {
                Script *s = tm_script_from_source(source);
                tm_set_output_handler(s, discard);
                tm_set_step_limit(s, 10000000);
                tm_set_time_limit(s, 60000);
                tm_set_memory_limit(s, 256 << 20);
                tm_seed_random(s, static_cast<uint32_t>(t));
                tm_script_exec(s);
                Value args[1]{};
                args[0].type = TM_NUMBER;
                args[0].payload.number = 30;
                Value result{};
                // For n = 30 the joined list has 36 digits and 29 commas, 65 characters, and
                // f(o.k) adds the 1 stored by eval, giving the number 66. A failure in any step
                // would show as another type or as an error count.
                tm_call_by_name(s, "work", args, 1, &result);
                if (result.type != TM_NUMBER || tm_get_errcount(s) != 0) failures[t]++;
                tm_script_free(s);
            }
        });
    for (std::thread &t : threads) t.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

#ifdef TAMSEL_LIBRARY_PATH
TEST(Interface, LibraryLoadsAndUnloadsRepeatedly) {
    for (int i = 0; i < 5; i++) {
        void *library = dlopen(TAMSEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // The addresses are looked up again in each round, since those from the previous round are
        // invalid once the library is unloaded.
        auto make = reinterpret_cast<Script *(*)(const char *)>(dlsym(library, "tm_script_from_source"));
        auto release = reinterpret_cast<void (*)(Script *)>(dlsym(library, "tm_script_free"));
        ASSERT_NE(make, nullptr);
        ASSERT_NE(release, nullptr);
        // The Script has to be freed before dlclose, because the code that frees it lives in the
        // library.
        release(make(""));
        dlclose(library);
    }
}
#endif

}  // namespace

namespace {

// Freeing a Script whose run stopped inside a function body (a budget, an
// error, exit) frees the top-level code and each body exactly once; the
// sanitizer build checks for double frees and leaks.
TEST(Interface, FreeingAfterARunStoppedInsideAFunction) {
    const char *sources[] = {
        "function spin() { var i = 0; while (true) { i++; } } spin();",             // suspended by a budget
        "function fail() { var o = null; o[1] = 2; } fail();",                      // a run-time error
        "function leave() { var s = 'text'; exit; } leave(); print 'not reached';",  // exit
    };
    for (const char *source : sources) {
        Script *s = tm_script_from_source(source);
        ASSERT_EQ(tm_get_errcount(s), 0) << source;
        // Without a budget the first source would loop forever. The run is never resumed, so that
        // Script is freed while still suspended.
        tm_set_threshold(s, 50);
        tm_script_exec(s);
        tm_script_free(s);
    }
}

}  // namespace
