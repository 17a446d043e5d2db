// The real binary's start: the usage line, a folder that was removed, a
// terminal type that cannot move the cursor, and what killed saves left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/doc_builder.h"
#include "support/headless_run.h"
#include "support/save_under_way.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::Doc;
using test::ReadBytes;
using test::RunCharvo;
using test::RunInShell;
using test::TempDir;

// Both texts are compared whole, so an extra line fails the test too. No SALES lies in the folder,
// yet the second run must complain about --print-mode: a bad option value is reported ahead of a
// missing document.
TEST(StartUpTest, AUsageErrorIsOneLineAndAHint) {
    TempDir dir;
    EXPECT_EQ(RunCharvo(dir, "--frobnicate"), 2);
    EXPECT_EQ(ReadBytes(dir.path() / "stderr.txt"),
              "charvo: unknown option --frobnicate\nTry 'charvo --help' for the options.\n");
    EXPECT_EQ(RunCharvo(dir, "--print-mode=5 --print-to=x SALES"), 2);
    EXPECT_EQ(ReadBytes(dir.path() / "stderr.txt"),
              "charvo: --print-mode takes 1, 2, 3 or 4\nTry 'charvo --help' for the options.\n");
}

TEST(StartUpTest, ARemovedFolderIsAFolderThatCannotBeRead) {
    TempDir dir;
    // On Linux a process in a removed folder still reaches the parent through "..", so the keys,
    // the code and the dump lie there. A pipeline's exit status is that of its last command, here
    // cat, so the program's own goes through the file code, which the script reads back once the
    // pipeline has ended.
    dir.Write("keys", "<Esc>fd");  // Files, Directory
    // The program starts normally; the directory browser says what it can.
    EXPECT_EQ(RunInShell(dir,
                         "mkdir gone && cd gone && rmdir ../gone && "
                         "{ \"$CHARVO\" --headless --keys=../keys --dump=/dev/stdout; "
                         "echo $? >../code; } | cat >../dump.txt; exit $(cat ../code)"),
              3);  // the script ends on the message
    const std::string dump = ReadBytes(dir.path() / "dump.txt");
    EXPECT_NE(dump.find("This directory could not be read!"), std::string::npos) << dump;
    // RunInShell opens stderr.txt before the script changes folder, so it lies in dir and not in
    // the removed one.
    EXPECT_EQ(ReadBytes(dir.path() / "stderr.txt"), "");
    // A batch job says so in one line.
    EXPECT_EQ(RunInShell(dir,
                         "mkdir gone && cd gone && rmdir ../gone && "
                         "exec \"$CHARVO\" --export-png=../out.png SALES"),
              2);
    const std::string err = ReadBytes(dir.path() / "stderr.txt");
    EXPECT_NE(err.find("current folder"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.png"));
}

TEST(StartUpTest, AnInputThatIsAFolderIsRefusedInOneLine) {
    TempDir dir;
    fs::create_directory(dir.path() / "F");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--import-csv=F X", "charvo: cannot read F: it is a folder\n"},
        {"--headless --keys=F", "charvo: cannot read key script F: it is a folder\n"},
        {"--headless --keys=MISSING",
         "charvo: cannot read key script MISSING: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // Each run empties stderr.txt first, so every message is compared alone.
        EXPECT_EQ(RunCharvo(dir, c.args), 2) << c.args;
        EXPECT_EQ(ReadBytes(dir.path() / "stderr.txt"), c.message) << c.args;
    }
    // The refused import must not leave a document under its target name.
    EXPECT_FALSE(fs::exists(dir.path() / "X.CVO"));
}

TEST(StartUpTest, ADocumentGivenWithAFolderOpensFromThatFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "examples");
    dir.Write("examples/SALES.CVO", Doc::Empty().Name(1, "Zebra").Bytes());
    // With no keys the run ends at the first key the program asks for. Exit code 3 is thus the
    // normal end here, and the dump shows the screen the document opened on.
    dir.Write("keys", "");
    const std::string absolute = (dir.path() / "examples" / "SALES").string();
    // The file on disk is SALES.CVO, so the name in small letters opens only if the program looks
    // past the case.
    const std::vector<std::string> names = {"examples/SALES", "examples/SALES.CVO",
                                            "examples/sales.cvo", "./examples/SALES", absolute};
    for (const std::string& given : names) {
        // The single quotes keep a path with spaces in it one argument for the shell.
        EXPECT_EQ(RunCharvo(dir, "--headless --keys=keys --dump=dump.txt '" + given + "'"), 3)
            << given;
        EXPECT_NE(ReadBytes(dir.path() / "dump.txt").find("Zebra"), std::string::npos)
            << given << " did not open the document";
    }
    // A folder that is not there is said so, before any screen.
    EXPECT_EQ(RunCharvo(dir, "--headless --keys=keys nowhere/SALES"), 2);
    EXPECT_EQ(ReadBytes(dir.path() / "stderr.txt"), "charvo: there is no folder nowhere\n");
}

TEST(StartUpTest, ATerminalThatCannotMoveTheCursorIsRefused) {
    // TERM is set in the child alone. Its standard output and error both go to the terminal, so
    // out holds whatever it wrote to either.
    const auto [code, out] = test::RunOnATerminal(".", {}, {{"TERM", "dumb"}});
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("cannot move the cursor"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST(StartUpTest, TemporaryFilesOfKilledSavesGoAtTheNextStart) {
    // A process that has ended, and one that runs (this test).
    const pid_t gone = ::fork();
    // _exit leaves without running the exit handlers copied from the test process. Once waited
    // for, the child's number stands for a process that has ended.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string alive = std::to_string(::getpid());
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Bytes());
    // The names are a dot, the file saved, the process number and a counter: process 4711 gives
    // ".SALES.CVO.4711-0.tmp".
    const std::string stale = ".SALES.CVO." + std::to_string(gone) + "-0.tmp";
    const std::string running = ".OTHER.CVO." + alive + "-0.tmp";
    const std::string foreign = ".notes.txt." + std::to_string(gone) + "-0.tmp";
    for (const std::string& name : {stale, running, foreign})
        dir.Write(name, "half a save");
    const test::SaveUnderWay runningSave(dir.path() / running);
    // The check that the running save's file survives needs this lock, so the test stops without
    // it. The object stays in scope until after the run.
    ASSERT_TRUE(runningSave.locked());
    dir.Write("keys", "");
    EXPECT_EQ(RunCharvo(dir, "--headless --keys=keys SALES"), 3);
    EXPECT_FALSE(fs::exists(dir.path() / stale));
    EXPECT_TRUE(fs::exists(dir.path() / running));  // its save may be going on
    EXPECT_TRUE(fs::exists(dir.path() / foreign));  // not a document's
}

}  // namespace
}  // namespace charvo
