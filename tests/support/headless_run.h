// Drives a whole Program on the headless display from a key script, for
// scenario tests: keys in, screen cells out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menus/key_legends.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "shell/main_program.h"
#include "shell/program.h"

namespace charvo::test {

// A fresh, empty directory that is removed again with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to a file in the directory.
    void Write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path path_;
};

struct HeadlessRun {
    // Runs in a directory of its own unless `dir` is given.
    explicit HeadlessRun(std::string_view script,
                         const std::optional<std::filesystem::path>& dir = {})
        : display(ParseInputScript(script)),
          program(std::make_unique<Program>(display, dir.value_or(ownDir.path()))) {}

    // Runs MainProgram until Quit (returns its code) or until the script runs out (returns 3).
    int Run(const std::optional<std::string>& name = std::nullopt);

    // Text of `length` cells from (column, row), as code page 437 bytes.
    std::string Text(int column, int row, int length) const;
    std::string Row(int row) const { return Text(1, row, 80); }
    std::uint8_t Attr(int column, int row) const {
        return program->console.screen.Attr(column, row);
    }

    TempDir ownDir;
    HeadlessDisplay display;
    std::unique_ptr<Program> program;
};

// Text of `length` cells of `screen` from (column, row), as code page 437 bytes.
std::string CellText(const TextScreen& screen, int column, int row, int length);

// The text of a key legend, as row 24 shows it.
inline const std::string& LegendText(Legend legend) {
    return KeyLegends()[static_cast<std::size_t>(legend)];
}

// How often Beep (2000 Hz then 1000 Hz) sounded.
int BeepCount(const HeadlessDisplay& display);

// A document file of 885 CR LF lines, with `lines` overriding lines by number.
std::string DocumentBytes(const std::vector<std::pair<int, std::string>>& lines);

// Runs `script` with /bin/sh in `dir`, "$CHARVO" naming the real binary and
// its standard error going to stderr.txt there. The exit code, or 128 plus
// the signal that ended it, as shells report them.
int RunInShell(const TempDir& dir, const std::string& script);
// The same for `args` after the binary.
int RunCharvo(const TempDir& dir, const std::string& args);

// What the real binary wrote on a terminal of its own (a pty), and its exit
// code (or 128 plus the signal that ended it).
struct TerminalRun {
    int code = -1;
    std::string output;
};
// Runs the binary with `args` in `folder` on a pty, `env` set for it.
TerminalRun RunOnATerminal(const std::filesystem::path& folder,
                           const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& env = {});

// The whole content of a file, or nothing when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// The names in a folder, in name order (the folder's own order is by chance).
std::vector<std::string> FilesIn(const std::filesystem::path& dir);

// A key of a script `times` over, as in Repeat("<Down>", 17).
std::string Repeat(std::string_view key, int times);

}  // namespace charvo::test
