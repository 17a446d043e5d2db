#include "platform/terminal/terminal_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace charvo::terminal {

TerminalLog::TerminalLog(const char* path) {
    if (path == nullptr || *path == '\0') return;
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
}

TerminalLog::~TerminalLog() {
    if (fd_ >= 0) ::close(fd_);
}

void TerminalLog::Line(std::string_view text) const {
    if (fd_ < 0) return;
    std::string line(text);
    line += '\n';
    // A report is never worth failing for: a short write is left short.
    while (::write(fd_, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace charvo::terminal
