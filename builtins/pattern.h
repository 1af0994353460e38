// Regular-expression matching on PCRE2's 8-bit library, shared by the RegExp
// class and the String members that take a pattern (match, search, replace,
// split), and the arrays those members build.
//
// Ownership: a RegExp object's "Match" property owns its compiled pattern
// (flag ForeignCode: the heap frees it with pcre2_code_free, never free()).
// A pattern compiled from text for one call belongs to its TextPattern.  A
// Matcher borrows its pattern and subject; every text it hands out is a heap
// copy the receiver owns.  No PCRE2 text or vector outlives the Matcher.
//
// Nothing here is global: a Matcher makes its match data and match context
// when it starts and frees them when it ends, so Scripts on other threads
// never share them.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/script.h"

// Work a single match may do before it stops with "RegExp matching failed:
// ..." (PCRE2's counts of backtracking steps and of nested backtracking
// points): a pathological pattern ends with a message in well under a
// second instead of running for minutes.
constexpr uint32_t PatternMatchLimit = 10000000;
constexpr uint32_t PatternDepthLimit = 250000;

// Compiles `source` with `options` (PCRE2_CASELESS, PCRE2_MULTILINE), and
// for the JIT where the platform has one.  A pattern PCRE2 refuses raises
// "RegExp compilation failed at offset %d: %s\n" with PCRE2's offset and
// message, and gives null.
pcre2_code *CompilePattern(Script *s, const char *source, uint32_t options);

// Frees a compiled pattern held in a "Match" property (installed as the
// heap's release of ForeignCode payloads).
void ReleaseCompiledPattern(int32_t *code);

// A RegExp flag ("global", "ignoreCase", "multiline"): set when the
// property's number is non-zero after IntFromNumber.
bool RegExpFlag(ScriptObject *regexp, const char *name);

// What a member matches with: a compiled pattern (null matches nothing),
// whether the search from an offset must be retried from each later offset
// (patterns whose meaning depends on where the search starts: \G, and the
// backtracking verbs that end a search early), and the global flag.
struct Pattern {
    const pcre2_code *code = nullptr;
    bool depends_on_start = false;
    bool global = false;
};

// The pattern of a RegExp object: its "Match", "source" and "global".
Pattern PatternOfRegExp(ScriptObject *regexp);

// The pattern argument of match and search: a RegExp object's own pattern,
// or any other value's text compiled with options 0 for this call only
// (freed with this record).  A text PCRE2 refuses raises the compilation
// message and matches nothing.
class PatternArgument {
public:
    PatternArgument(Script *s, const Value &argument);
    ~PatternArgument();
    PatternArgument(const PatternArgument &) = delete;
    PatternArgument &operator=(const PatternArgument &) = delete;
    const Pattern &pattern() const { return pattern_; }

private:
    Pattern pattern_;
    pcre2_code *compiled_here_ = nullptr;
};

// Runs one pattern over one subject (both borrowed) and reads the groups of
// the last match found.  A match that passes the limits raises "RegExp
// matching failed: %s" with PCRE2's message and counts as no match; the
// Matcher finds nothing afterwards.  Under a step limit the match limits are
// the steps left when fewer, and passing them is passing the step limit;
// every search charges the bytes it looked at.
class Matcher {
public:
    Matcher(Script *s, const Pattern &pattern, const char *subject, size_t length);
    ~Matcher();
    Matcher(const Matcher &) = delete;
    Matcher &operator=(const Matcher &) = delete;

    // The first match at or after `offset`: one search (retried from each
    // later offset only for a pattern that depends on its start).  An
    // offset below 0 or past the subject finds nothing.
    bool first_from(int64_t offset);
    // One attempt at `offset` with the match options given.
    bool attempt(size_t offset, uint32_t options);
    // The next match of a global loop, after the one found last: after an
    // empty match the next try must be non-empty and anchored at its end,
    // and failing that the search goes on one byte further; after the empty
    // match at the subject's end the loop stops.
    bool next_global();

    // The current match: offsets of group 0, and each group.
    size_t start() const { return ovector_[0]; }
    size_t end() const { return ovector_[1]; }
    // Every capturing group of the pattern, plus group 0.
    int groups() const { return groups_; }
    bool took_part(int group) const { return ovector_[2 * group] != PCRE2_UNSET; }
    // The group's bytes (none when it did not take part).
    const char *group_start(int group) const { return subject_ + (took_part(group) ? ovector_[2 * group] : 0); }
    size_t group_length(int group) const {
        return took_part(group) ? ovector_[2 * group + 1] - ovector_[2 * group] : 0;
    }
    // A heap copy of the group's text, or Undefined when it did not take part.
    Value group_value(int group) const;

    const char *subject() const { return subject_; }
    size_t length() const { return length_; }

private:
    Script *s_;
    Pattern pattern_;
    const char *subject_;
    size_t length_;
    pcre2_match_data *data_ = nullptr;
    pcre2_match_context *context_ = nullptr;
    PCRE2_SIZE *ovector_ = nullptr;
    int groups_ = 1;
    bool stopped_ = false;
    bool limited_by_steps_ = false;  // the match limits come from the steps left
};

// The replacement for the matcher's current match: `replacement` with its
// "$" patterns expanded ($$, $0 ... $99, $&, $`, $'), appended to `out`.
// False when `out` would pass the text limit.
bool ExpandReplacement(const Matcher &m, const char *replacement, std::string &out);

// Fills a new array that a member is building: appends elements, keeping
// its "length" current and the total size of its texts (each element counted
// as its bytes plus one, as the array joined with a one-byte separator) within
// the text limit.
class ArrayAppender {
public:
    ArrayAppender(Script *s, ScriptObject *array);
    // Appends `value` (a String's text taken over); false, freeing the text
    // and appending nothing, when the texts would pass the limit.
    bool append(Value value);
    // Appends groups `first` ... of the matcher's current match.
    bool append_groups(const Matcher &m, int first);
    int64_t count() const { return count_; }

private:
    Script *s_;
    ScriptObject *array_;
    Property *length_;
    int64_t count_ = 0;
    size_t size_ = 0;
};

// The match array of the matcher's current match: "index", "input" (a copy
// of the subject), "length" and one element per group, each its text or
// Undefined.  Returns the new array, with a count of zero.
ScriptObject *MakeMatchArray(Script *s, const Matcher &m);
