// Peak memory of a script that keeps making objects that hold each other:
// it stays flat as the iterations grow tenfold, since the cycles are freed
// while the script runs.  Peak memory is measured in a child process of its
// own.  Builds with sanitizers keep freed memory aside, so the figure means
// nothing there.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tamsel.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAMSEL_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAMSEL_UNDER_SANITIZER 1
#endif
#endif

namespace {

#ifndef TAMSEL_UNDER_SANITIZER
// The peak resident size, in KiB, of a child that runs the script; -1 when
// the child failed.
long peak_kib_running(const std::string &source) {
    pid_t child = fork();
    if (child == 0) {
        Script *s = tm_script_from_source(source.c_str());
        if (!s || tm_get_errcount(s) > 0) _exit(2);
        tm_script_exec(s);
        int failed = tm_get_msgcount(s) > 0;
        tm_script_free(s);
        _exit(failed);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::string cyclic_loop(int iterations) {
    return "var a; var b; var i; for (i = 0; i < " + std::to_string(iterations) +
           "; i++) { a = new Object(); b = new Object(); a.b = b; b.a = a; }";
}

TEST(CycleMemory, AMillionSmallCyclesRunInFlatMemory) {
    long at_100k = peak_kib_running(cyclic_loop(100000));
    long at_1m = peak_kib_running(cyclic_loop(1000000));
    ASSERT_GT(at_100k, 0);
    ASSERT_GT(at_1m, 0);
    EXPECT_LE(at_1m, at_100k * 3 / 2) << at_100k << " KiB at 100,000 iterations, " << at_1m << " at 1,000,000";
}
#else
TEST(CycleMemory, AMillionSmallCyclesRunInFlatMemory) { GTEST_SKIP() << "sanitizers keep freed memory aside"; }
#endif

}  // namespace
