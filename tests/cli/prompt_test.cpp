// The tamsel command's interactive prompt, driven through a pseudo-terminal
// as a person at a terminal would drive it.
#include <gtest/gtest.h>

#include <string>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Session {
    std::string output;
    int status = -1;
};

// Prompts shown so far ("> " and the continuation ">> ").
int prompts_in(const std::string &output) {
    int count = 0;
    for (size_t at = output.find("> "); at != std::string::npos; at = output.find("> ", at + 2)) count++;
    return count;
}

// Starts the command on a terminal of its own, types `input` a line at a
// time, each once the prompt for it shows, and collects what the terminal
// shows until the command ends (10 seconds at most).
Session type_at_prompt(const std::string &input) {
    Session session;
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execl(TAMSEL_COMMAND_PATH, "tamsel", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child < 0) return session;
    size_t written = 0;
    int lines = 0;
    for (int waited = 0; waited < 10000;) {
        bool ready = written < input.size() && prompts_in(session.output) > lines;
        pollfd fd{terminal, static_cast<short>(POLLIN | (ready ? POLLOUT : 0)), 0};
        if (poll(&fd, 1, 100) <= 0) {
            waited += 100;
            continue;
        }
        if (fd.revents & POLLIN) {
            char buffer[4096];
            ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0) break;  // the command ended and closed the terminal
            session.output.append(buffer, static_cast<size_t>(n));
        } else if (fd.revents & POLLOUT) {
            // One line at a time, as typed: a moment after the prompt shows,
            // when the line editor has taken the terminal over.
            usleep(100000);
            size_t end = input.find('\n', written);
            end = end == std::string::npos ? input.size() : end + 1;
            ssize_t n = write(terminal, input.data() + written, end - written);
            if (n > 0) written += static_cast<size_t>(n);
            lines++;
        } else {
            break;
        }
    }
    if (waitpid(child, &session.status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &session.status, 0);
    }
    close(terminal);
    return session;
}

bool shows(const Session &s, const std::string &text) { return s.output.find(text) != std::string::npos; }

TEST(Prompt, KeepsStateAcrossLinesAndSurvivesErrors) {
    Session s = type_at_prompt(
        "x = 6;\n"
        "print x * 7;\n"
        "y = missing();\n"
        "print 'after';\n"
        "z = ;\n"
        "function twice(a) {\n"
        "  return a * 2;\n"
        "}\n"
        "print twice(x);\n"
        "exit;\n"
        "print 'not reached';\n");
    ASSERT_TRUE(WIFEXITED(s.status)) << s.output;
    EXPECT_EQ(WEXITSTATUS(s.status), 0) << s.output;
    EXPECT_TRUE(shows(s, "42")) << s.output;
    EXPECT_TRUE(shows(s, "(prompt):1: Call failed for member function missing")) << s.output;
    EXPECT_TRUE(shows(s, "after")) << s.output;
    EXPECT_TRUE(shows(s, "(prompt):1: syntax error ';'")) << s.output;
    // The function was typed over three lines, behind a continuation prompt.
    EXPECT_TRUE(shows(s, ">> ")) << s.output;
    EXPECT_TRUE(shows(s, "12")) << s.output;
    EXPECT_FALSE(shows(s, "Eval Error")) << s.output;
    EXPECT_FALSE(shows(s, "not reached\r\n")) << s.output;
}

TEST(Prompt, CtrlDLeaves) {
    Session s = type_at_prompt("print 'one';\n\x04");
    ASSERT_TRUE(WIFEXITED(s.status)) << s.output;
    EXPECT_EQ(WEXITSTATUS(s.status), 0);
    EXPECT_TRUE(shows(s, "one")) << s.output;
}

TEST(Prompt, OneCtrlDEndsAScriptOnStandardInput) {
    // `tamsel -` at a terminal reads the script up to the first Ctrl-D.
    Session s;
    int terminal = -1;
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execl(TAMSEL_COMMAND_PATH, "tamsel", "-", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    const char typed[] = "print 'from the terminal';\n\x04";
    ASSERT_EQ(write(terminal, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
    char buffer[4096];
    for (int waited = 0; waited < 10000; waited += 100) {
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        s.output.append(buffer, static_cast<size_t>(n));
    }
    if (waitpid(child, &s.status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &s.status, 0);
    }
    close(terminal);
    ASSERT_TRUE(WIFEXITED(s.status)) << s.output;
    EXPECT_EQ(WEXITSTATUS(s.status), 0);
    EXPECT_TRUE(shows(s, "from the terminal")) << s.output;
}

}  // namespace
