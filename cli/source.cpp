/*
 * Reads a script's bytes from a file or from standard input through one read loop and trims the
 * text for the compiler; a failed open or read is reported as its strerror text.
 */
#include "cli/source.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything up to the end of `fd`; a read of 0 bytes is the end.
bool read_all(int fd, std::string &text, std::string &error) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
}

}  // namespace

bool read_script_file(const char *path, std::string &text, std::string &error) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    // open succeeds on a directory when only reading is asked for, so a directory is refused here,
    // before any read.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    bool read = read_all(fd, text, error);
    close(fd);
    return read;
}

bool read_standard_input(std::string &text, std::string &error) { return read_all(STDIN_FILENO, text, error); }

void prepare_source(std::string &text) {
    // The mark goes first, so that a "#!" behind it stands at the start of the text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (text.compare(0, 2, "#!") == 0) text.erase(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n'));
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}
