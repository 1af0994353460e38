/*
 * Reads the command line by a table of options, each row holding its spellings, its help text and
 * a function that stores or refuses the argument. parse_options builds getopt_long's inputs from
 * the table, hands each option found to its row and takes the remaining words as the script and
 * its arguments. usage_text prints the same rows, and the limits stored in Options reach a Script
 * through apply_limits.
 */
#include "cli/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <getopt.h>

namespace {

// A whole number in 1 .. INT_MAX, nothing before or after it.
bool parse_count(const char *text, int &count) {
    // strtol would skip leading blanks and take a sign, so texts such as "+5" and " 5" are turned
    // away before it sees them.
    if (!text || !*text || *text == '-' || *text == '+' || *text == ' ') return false;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // A number too large for a long sets errno, and "12x" leaves `end` at the x. The INT_MAX test
    // matters where long has 64 bits: 3000000000 parses there but would not fit the int.
    if (errno != 0 || *end != '\0' || value < 1 || value > INT_MAX) return false;
    count = static_cast<int>(value);
    return true;
}

// A whole number from 1 up to 2^62, nothing before or after it; with
// `suffixes`, it may end in K, M or G (times 1024, 1024² or 1024³).
bool parse_amount(const char *text, int64_t &amount, bool suffixes) {
    if (!text || *text < '0' || *text > '9') return false;
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || value < 1) return false;
    int shift = 0;
    if (suffixes && *end) {
        const char *units = "KkMmGg";
        const char *unit = std::strchr(units, *end);
        if (!unit) return false;
        // The letters stand in pairs, so halving the index gives the unit: m is at index 3, 3 / 2
        // is 1, and the shift is 10 * 2 = 20 bits.
        shift = 10 * (1 + static_cast<int>(unit - units) / 2);
        end++;
    }
    // The bound is lowered by the shift before anything is shifted, so the result cannot pass
    // 2^62: with G the shift is 30 and the largest count is 2^32. A letter after the unit, as in
    // "10KB", is refused too.
    if (*end != '\0' || value > (int64_t{1} << (62 - shift))) return false;
    amount = static_cast<int64_t>(value) << shift;
    return true;
}

// Refuses an option's argument: "--NAME needs WANTED, not 'TEXT'".
bool refuse(std::string &error, const char *option, const char *wanted, const char *text) {
    error = std::string("--") + option + " needs " + wanted + ", not '" + text + "'";
    return false;
}

// One option: its spellings, its argument's name (null for none), what the
// help says, and what it does with the argument (false with `error` set
// when the argument is refused).
struct OptionRow {
    const char *long_name;
    char short_name;  // 0 for a long option only
    const char *argument;
    const char *help;
    bool (*apply)(Options &options, const char *argument, std::string &error);
};

// Long options without a short spelling get codes from here on.
constexpr int LongOnlyBase = 256;

// A row's position feeds code_of, and the order of the rows is the order of the help. The
// functions capture nothing, which is what lets them convert to plain pointers.
const OptionRow OptionTable[] = {
    {"eval", 'e', "TEXT", "run TEXT as the script",
     [](Options &o, const char *text, std::string &) {
         o.eval_text = text;
         return true;
     }},
    {"threshold", 0, "N", "run in slices of N instructions (a whole number from 1)",
     [](Options &o, const char *text, std::string &error) {
         return parse_count(text, o.threshold) || refuse(error, "threshold", "a whole number from 1", text);
     }},
    {"max-steps", 0, "N", "stop the run after N steps (instructions and the work of built-ins)",
     [](Options &o, const char *text, std::string &error) {
         return parse_amount(text, o.max_steps, false) || refuse(error, "max-steps", "a whole number from 1", text);
     }},
    {"max-time", 0, "MS", "stop the run after MS milliseconds",
     [](Options &o, const char *text, std::string &error) {
         return parse_amount(text, o.max_time, false) ||
                refuse(error, "max-time", "a whole number of milliseconds from 1", text);
     }},
    {"max-memory", 0, "SIZE", "stop the run when the script holds more than SIZE bytes (K, M, G: KiB, MiB, GiB)",
     [](Options &o, const char *text, std::string &error) {
         return parse_amount(text, o.max_memory, true) ||
                refuse(error, "max-memory", "a size from 1 (a whole number, then K, M or G)", text);
     }},
    {"help", 'h', nullptr, "show this help and exit",
     [](Options &o, const char *, std::string &) {
         o.help = true;
         return true;
     }},
    {"version", 'v', nullptr, "show the version and exit",
     [](Options &o, const char *, std::string &) {
         o.version = true;
         return true;
     }},
};
constexpr int OptionCount = sizeof OptionTable / sizeof OptionTable[0];

// Codes from 256 up cannot meet a character's: threshold, row 1, gets 257, while help gets 'h'.
// parse_options subtracts the base to find the row again.
int code_of(int row) { return OptionTable[row].short_name ? OptionTable[row].short_name : LongOnlyBase + row; }

}  // namespace

// A limit of 0 is passed over. The slice threshold is not set here, since run_script sets it anew
// before each slice.
void apply_limits(Script *script, const Options &options) {
    if (options.max_steps > 0) tm_set_step_limit(script, options.max_steps);
    if (options.max_time > 0) tm_set_time_limit(script, options.max_time);
    if (options.max_memory > 0) tm_set_memory_limit(script, options.max_memory);
}

const char UsageLine[] = "usage: tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]\n";

std::string usage_line() { return UsageLine; }

std::string usage_text() {
    std::string text = std::string(UsageLine) +
        "Runs the script in FILE, in TEXT, or on standard input (-), with ARGS\n"
        "in its global array ARGS.  Without a script, reads statements at a\n"
        "prompt when standard input is a terminal, else runs standard input.\n"
        "\n"
        "options:\n";
    for (const OptionRow &row : OptionTable) {
        std::string spelling = row.short_name ? std::string("  -") + row.short_name + ", " : std::string("      ");
        spelling += std::string("--") + row.long_name;
        if (row.argument) spelling += std::string(" ") + row.argument;
        if (spelling.size() < 24) spelling.resize(24, ' ');
        else spelling += "  ";
        text += spelling + row.help + "\n";
    }
    text +=
        "  --                    end of the options: the next word is the script\n"
        "\n"
        "exit status: 0 the script ran, 1 it did not compile, 2 it failed while\n"
        "running, 3 the command line or the file was wrong.\n";
    return text;
}

bool parse_options(int argc, char **argv, Options &options, std::string &error) {
    std::string short_options = "+:";  // stop at the script; report a missing argument as ':'
    std::vector<option> long_options;
    for (int i = 0; i < OptionCount; i++) {
        const OptionRow &row = OptionTable[i];
        if (row.short_name) {
            // With the present rows the string ends up as "+:e:hv".
            short_options += row.short_name;
            if (row.argument) short_options += ':';
        }
        // With a null flag pointer, getopt_long returns the last field, the row's code.
        long_options.push_back({row.long_name, row.argument ? required_argument : no_argument, nullptr, code_of(i)});
    }
    long_options.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;
    optind = 1;
    for (;;) {
        int code = getopt_long(argc, argv, short_options.c_str(), long_options.data(), nullptr);
        if (code == -1) break;
        if (code == '?' || code == ':') {
            // optopt holds the code of a known option whose argument is missing, or the unknown
            // letter. It is 0 for an unknown long option, whose word is then the one just passed.
            // A closing "--threshold" gives 257, so row 1 supplies the name.
            std::string name = optopt >= LongOnlyBase ? std::string("--") + OptionTable[optopt - LongOnlyBase].long_name
                               : optopt          ? std::string("-") + static_cast<char>(optopt)
                                                 : std::string(argv[optind - 1]);
            error = code == ':' ? "option " + name + " needs an argument" : "unknown option " + name;
            return false;
        }
        for (int i = 0; i < OptionCount; i++)
            if (code_of(i) == code && !OptionTable[i].apply(options, optarg, error)) return false;
    }
    int next = optind;
    // With -e the script is already known, so in `-e TEXT a b` both a and b are arguments; without
    // it the first word is taken as the file.
    if (!options.eval_text && next < argc) options.file = argv[next++];
    for (; next < argc; next++) options.args.push_back(argv[next]);
    return true;
}
