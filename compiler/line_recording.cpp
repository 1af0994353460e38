/*
 * Builds the (position, line) pairs that follow each code array. Levels form a stack whose back is
 * the array being compiled. Opening a level creates the recorder if needed, noting adds pairs, and
 * closing writes them to the Script's current code array, so it must happen before that array is
 * swapped out.
 */
#include "compiler/line_recording.h"

#include <vector>

#include "compiler/pools.h"
#include "vm/line_table.h"

// Each level holds (code position, line) pairs, positions ascending, one
// pair wherever the line changes.
struct LineRecorder {
    std::vector<std::vector<int32_t>> levels;
};

namespace {

LineRecorder &recorder_of(Script *s) {
    if (!s->line_recorder) s->line_recorder = new LineRecorder;
    return *s->line_recorder;
}

}  // namespace

int line_table_depth(Script *s) { return s->line_recorder ? static_cast<int>(s->line_recorder->levels.size()) : 0; }

void open_line_table(Script *s) { recorder_of(s).levels.emplace_back(); }

void note_instruction_line(Script *s) {
    if (!s->line_recorder || s->line_recorder->levels.empty()) return;
    std::vector<int32_t> &marks = s->line_recorder->levels.back();
    int32_t position = s->code_length, line = s->phrase_line;
    size_t n = marks.size();
    if (n >= 2 && marks[n - 1] == line) return;
    if (n >= 2 && marks[n - 2] == position) {
        // No instruction since the last mark: it takes the newer line.
        marks[n - 1] = line;
        return;
    }
    marks.push_back(position);
    marks.push_back(line);
}

void close_line_table(Script *s) {
    std::vector<int32_t> marks;
    if (s->line_recorder && !s->line_recorder->levels.empty()) {
        marks.swap(s->line_recorder->levels.back());
        s->line_recorder->levels.pop_back();
    }
    emit_word(LineTableMark, s);
    // The count is in pairs, not words: (0, 3) and (9, 5) give 2, then 0, 3, 9, 5.
    emit_word(static_cast<int32_t>(marks.size() / 2), s);
    for (int32_t word : marks) emit_word(word, s);
}

void drop_line_tables(Script *s, int depth) {
    if (!s->line_recorder) return;
    auto &levels = s->line_recorder->levels;
    // A negative depth would turn into a huge size in resize.
    if (depth < 0) depth = 0;
    if (static_cast<int>(levels.size()) > depth) levels.resize(depth);
}

void free_line_recorder(Script *s) {
    delete s->line_recorder;
    s->line_recorder = nullptr;
}
