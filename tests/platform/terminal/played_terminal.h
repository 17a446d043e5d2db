// The real program in an 80x25 pseudo-terminal whose other side a test
// plays: it types bytes, reads what the program writes and the program's
// own report (CHARVO_TERMINAL_LOG) of the mode it chose and every key and
// mouse event it received.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace charvo::terminal {

using Clock = std::chrono::steady_clock;
inline constexpr int kPatienceMs = 20'000;  // only a broken program waits this long

inline double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// charvo SAMPLE in an 80x25 pseudo-terminal, in a scratch directory.
class PlayedTerminal {
  public:
    explicit PlayedTerminal(const std::string& term = "xterm-256color",
                            const std::vector<std::string>& args = {"SAMPLE"}) {
        std::filesystem::copy_file(std::filesystem::path(CHARVO_TEST_DATA) / "SAMPLE.CVO",
                                   dir_.path() / "SAMPLE.CVO");
        const std::string log = "CHARVO_TERMINAL_LOG=" + LogPath();
        const std::string home = "HOME=" + dir_.path().string();
        const std::string termEntry = "TERM=" + term;
        winsize size{25, 80, 0, 0};
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(dir_.path().c_str()) != 0) _exit(126);
            // An environment of its own: nothing of a surrounding tmux.
            char* env[] = {
                const_cast<char*>(termEntry.c_str()),    const_cast<char*>("LC_ALL=C.UTF-8"),
                const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(home.c_str()),
                const_cast<char*>(log.c_str()),          nullptr};
            std::vector<char*> argv = {const_cast<char*>("charvo")};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execve(CHARVO_BINARY, argv.data(), env);
            _exit(127);
        }
    }

    ~PlayedTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Drain the output so that the program's restore bytes go out.
            const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
            int status = 0;
            while (waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < until)
                Pump(10);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (master_ >= 0) close(master_);
    }

    bool started() const { return pid_ > 0 && master_ >= 0; }

    void Signal(int signal) const { kill(pid_, signal); }

    // Sends `signal` (0: none) and waits for the program to end, reading
    // all it writes meanwhile; its exit code, or 128 plus the signal that
    // ended it, or -1 when it did not end.
    int End(int signal) {
        if (signal != 0) kill(pid_, signal);
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kPatienceMs);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() >= until) return -1;
            Pump(10);
        }
        for (int i = 0; i < 5; ++i)
            Pump(10);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Reads what the program wrote within `ms` milliseconds.
    void Pump(int ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            if (output_.empty()) firstByte_ = Clock::now();
            output_.append(buffer, std::size_t(n));
            lastByte_ = Clock::now();
        }
    }

    // Waits until the output holds `text` after `from`; its end, or npos.
    std::size_t WaitForOutput(const std::string& text, std::size_t from = 0) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (Clock::now() < until) {
            const std::size_t at = output_.find(text, from);
            if (at != std::string::npos) return at + text.size();
            Pump(10);
        }
        return std::string::npos;
    }

    // Waits until the output grows past `size`.
    bool WaitForMoreThan(std::size_t size) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (output_.size() <= size && Clock::now() < until)
            Pump(10);
        return output_.size() > size;
    }

    bool WaitForLog(const std::string& text) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (Clock::now() < until) {
            if (Log().find(text) != std::string::npos) return true;
            Pump(10);
        }
        return false;
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    std::string Log() const {
        std::ifstream in(LogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The keys the program received, as "extended code" pairs.
    std::vector<std::string> Keys() const { return LogLines("key "); }

    // The log's lines that begin with `start`, without it.
    std::vector<std::string> LogLines(const std::string& start) const {
        std::vector<std::string> found;
        std::istringstream lines(Log());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(start, 0) == 0) {
                found.push_back(line.substr(start.size()));
            }
        return found;
    }

    std::string LogValue(const std::string& key) const {
        const std::string log = Log();
        const std::size_t at = log.find(key + "=");
        if (at == std::string::npos) return "";
        const std::size_t start = at + key.size() + 1;
        return log.substr(start, log.find_first_of(" \n", start) - start);
    }

    const std::string& output() const { return output_; }

    // The chart as the program's --export-png writes it.
    std::string ExportedPng() const {
        const std::string command = std::string("cd '") + dir_.path().string() + "' && '" +
                                    CHARVO_BINARY + "' --export-png=chart.png SAMPLE";
        if (std::system(command.c_str()) != 0) return "";
        std::ifstream in(dir_.path() / "chart.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

  private:
    std::string LogPath() const { return (dir_.path() / "terminal.log").string(); }

    test::TempDir dir_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    Clock::time_point firstByte_{};
    Clock::time_point lastByte_{};
};

}  // namespace charvo::terminal
