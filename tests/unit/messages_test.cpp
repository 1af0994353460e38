// The message list: formats, the 50-line cap and the 511-character cut.
#include <gtest/gtest.h>

#include <string>

#include "api/script.h"
#include "tamsel.h"

// Records one message through each reporting function and checks the text, the error count and the
// flag. Each line starts with the script's current line number, and only raising sets the flag.
TEST(Messages, FormatsCountsAndFlags) {
    Script *s = tm_script_from_source("");
    s->line = 7;
    script_add_message(s, "warning: identifier redeclared", "x");
    script_syntax_error(s, "syntax error");
    EXPECT_EQ(s->error_flag, 0);
    script_raise(s, "Type Error");
    EXPECT_EQ(s->error_count, 1) << "raised errors are not counted";
    EXPECT_EQ(s->error_flag, 1);
    script_error(s, "Invalid Instruction");
    EXPECT_EQ(s->error_count, 2);
    EXPECT_STREQ(tm_get_msg(s, 0), "7: warning: identifier redeclared x");
    EXPECT_STREQ(tm_get_msg(s, 1), "7: syntax error");
    EXPECT_STREQ(tm_get_msg(s, 2), "7: Exception raised:  Type Error");
    EXPECT_STREQ(tm_get_msg(s, 3), "7: Invalid Instruction");
    // Four messages exist, so 4 is just past the end; a bad index gives an empty string, not null.
    EXPECT_STREQ(tm_get_msg(s, 4), "");
    EXPECT_STREQ(tm_get_msg(s, -1), "");
    tm_script_free(s);
}

TEST(Messages, ListKeepsFiftyLinesOf511Characters) {
    Script *s = tm_script_from_source("");
    std::string long_text(2000, 'x');
    for (int i = 0; i < 80; i++) script_add_message(s, long_text.c_str());
    EXPECT_EQ(tm_get_msgcount(s), 50);
    // The 511 characters include the line-number prefix.
    EXPECT_EQ(std::string(tm_get_msg(s, 49)).size(), 511u);
    tm_script_free(s);
}
