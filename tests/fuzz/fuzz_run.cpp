// Runs arbitrary text with every built-in reachable.  Runs started inside
// natives (constructors, sort comparators, call, apply, eval) carry no
// instruction budget, so a watchdog thread stops a run that takes too long
// by raising the Script's error flag, which every engine loop checks before
// each instruction.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "api/script.h"
#include "tamsel.h"

namespace {

void discard(const char *) {}
void end_of_input(char **line) { *line = nullptr; }

using Clock = std::chrono::steady_clock;

struct Watchdog {
    std::mutex lock;  // held while the watched Script is read or changed
    Script *script = nullptr;
    Clock::time_point deadline;

    Watchdog() {
        std::thread([this] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::lock_guard<std::mutex> hold(lock);
                if (script && Clock::now() > deadline) std::atomic_ref<int>(script->error_flag).store(1);
            }
        }).detach();
    }
    void watch(Script *s) {
        std::lock_guard<std::mutex> hold(lock);
        script = s;
        deadline = Clock::now() + std::chrono::milliseconds(200);
    }
};

Watchdog &watchdog() {
    static Watchdog dog;
    return dog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    Script *script = tm_script_from_source(text.c_str());
    if (script && tm_get_errcount(script) == 0) {
        tm_set_output_handler(script, discard);
        tm_set_input_handler(script, end_of_input);
        Watchdog &dog = watchdog();
        dog.watch(script);
        tm_set_threshold(script, 20000);
        tm_script_exec(script);
        Value result;
        tm_call_by_name(script, "f", nullptr, 0, &result);
        if (result.type == TM_STRING) tm_free(result.payload.text);
        dog.watch(nullptr);
    }
    tm_script_free(script);
    return 0;
}
