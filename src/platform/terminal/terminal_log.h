// A report of what the terminal backend found out and did, for finding out
// why a terminal shows what it shows: the answers at start, the chart mode,
// each image's size and bytes, and each key handed to the program. Written
// only where CHARVO_TERMINAL_LOG names a file; the file is appended to,
// created for the user alone, and never followed through a symbolic link.
#pragma once

#include <string_view>

namespace charvo::terminal {

inline constexpr const char* kTerminalLogVariable = "CHARVO_TERMINAL_LOG";

class TerminalLog {
  public:
    // `path` null or empty: no report.
    explicit TerminalLog(const char* path);
    ~TerminalLog();
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

    bool Enabled() const { return fd_ >= 0; }
    // One line, written at once.
    void Line(std::string_view text) const;

  private:
    int fd_ = -1;
};

}  // namespace charvo::terminal
