/*
 * Reads a named file, pipe or standard input to its end through one loop, adding to what the
 * string already holds. On failure the caller gets false and a reason, and the text read so far
 * stays in the string.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace charvo {

namespace {

bool ReadAll(int fd, std::string& text, std::string& reason, std::size_t most) {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        // Tested before the append, so a block that would pass the limit is dropped instead of
        // growing the text beyond it.
        if (text.size() + static_cast<std::size_t>(got) > most) {
            reason = "it is larger than " + std::to_string(most / (1024 * 1024)) + " MB";
            return false;
        }
        text.append(block, static_cast<std::size_t>(got));
    }
}

}  // namespace

bool ReadInputFile(const std::string& path, std::string& text, std::string& reason,
                   std::size_t most) {
    if (path == "-") return ReadAll(STDIN_FILENO, text, reason, most);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        // Opening a folder for reading succeeds, so it is caught here.
        reason = "it is a folder";
        ok = false;
    } else {
        ok = ReadAll(fd, text, reason, most);
    }
    ::close(fd);
    return ok;
}

}  // namespace charvo
