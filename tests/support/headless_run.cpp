/*
 * Runs the program for tests in two ways: inside the test process, with HeadlessRun calling
 * MainProgram, or as the real binary, through a shell or on a pseudo terminal. RunCharvo is
 * RunInShell with the binary put before the arguments. Both work in a TempDir and leave standard
 * error in its stderr.txt, which the next run overwrites, so a test reads it with ReadBytes in
 * between. RunOnATerminal returns the output itself.
 */
#include "support/headless_run.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "document/chart_document.h"

namespace charvo::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The counter separates folders within one process and the process number those of test
    // programs running side by side. The random number keeps clear of a folder left by an earlier
    // process with the same number.
    path_ = std::filesystem::temp_directory_path() /
            ("charvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A name with a folder in it, such as "examples/SALES.CVO", needs that folder made first.
void TempDir::Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int HeadlessRun::Run(const std::optional<std::string>& name) {
    try {
        return MainProgram(*program, name);
    } catch (const NoMoreKeys&) {
        // The tests expect the same code from the real binary when its key script runs out.
        return 3;
    }
}

std::string HeadlessRun::Text(int column, int row, int length) const {
    return CellText(program->console.screen, column, row, length);
}

std::string CellText(const TextScreen& screen, int column, int row, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(screen.Char(column + i, row));
    return text;
}

int BeepCount(const HeadlessDisplay& display) {
    int count = 0;
    for (const ToneEvent& tone : display.Tones())
        count += tone.hertz == 2000 ? 1 : 0;
    return count;
}

int RunInShell(const TempDir& dir, const std::string& script) {
    // The braces keep the script in this shell, so its exit sets the result. The line break ends
    // its last command, which needs no semicolon. The folder's path must hold no single quote.
    const std::string command = "cd '" + dir.path().string() +
                                "' && CHARVO='" CHARVO_BINARY "' && export CHARVO && { " + script +
                                "\n} 2>stderr.txt";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A shell killed by signal 9 gives 137; -1 means no shell could be started.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int RunCharvo(const TempDir& dir, const std::string& args) {
    return RunInShell(dir, "\"$CHARVO\" " + args);
}

TerminalRun RunOnATerminal(const std::filesystem::path& folder,
                           const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& env) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return {-1, "forkpty failed"};
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(CHARVO_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(CHARVO_BINARY, argv.data());
        ::_exit(127);
    }
    TerminalRun run;
    char buffer[4096];
    // The output is read to its end before waitpid: a child that fills the terminal's buffer would
    // otherwise block while this process waits for it.
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO: the program has gone and the terminal closed
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string ReadBytes(const std::filesystem::path& path) {
    // A file that is missing reads as empty, so comparing with "" does not show that it exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order; sorted names can be compared with a list.
    // Folders are listed too, but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Repeat(std::string_view key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i)
        keys += key;
    return keys;
}

std::string DocumentBytes(const std::vector<std::pair<int, std::string>>& lines) {
    // The map keeps the first of two entries for one line. Lines not given stay empty, so {{2,
    // "63"}} gives "\r\n63\r\n" and then empty lines up to kStoreLines; numbers outside 1 to
    // kStoreLines are passed over.
    std::map<int, std::string> byLine(lines.begin(), lines.end());
    std::string bytes;
    for (int k = 1; k <= kStoreLines; ++k) {
        auto it = byLine.find(k);
        if (it != byLine.end()) bytes += it->second;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace charvo::test
