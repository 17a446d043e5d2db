// Where the real binary's outputs go: the exports, --print-to, --dump and
// --dump-png into regular files, links, FIFOs, devices, folders, a full
// disk and past a file size limit. A regular file is replaced whole or not
// at all, a link is followed, a stream is written in place and never
// replaced, anything else is refused; a failure is one line and exit 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::Doc;
using test::FilesIn;
using test::ReadBytes;
using test::RunCharvo;
using test::RunInShell;
using test::TempDir;

const std::string kBars = Doc::Empty()
                              .Type(ChartType::Vertical3DBar)
                              .Values(1, {"63", "57"})
                              .Values(2, {"11", "34"})
                              .Name(1, "Jan")
                              .Title(Title::First, "Sales")
                              .Bytes();

// The batch jobs that draw, with {} for the target. The chart shows
// nothing on its black ground, so its PNG is a few hundred bytes; eight
// times as large it is some kilobytes, past the file size limit of the
// tests below.
struct Job {
    const char* name;
    std::string args;
};
const Job kJobs[] = {{"export", "--export-png={} --scale=8 BARS"},
                     {"svg", "--export-svg={} BARS"},
                     {"pdf", "--export-pdf={} BARS"},
                     {"print", "--print-to={} --print-mode=3 BARS"}};

std::string For(const Job& job, const std::string& target) {
    std::string args = job.args;
    args.replace(args.find("{}"), 2, target);
    return args;
}

// A folder with the document and the job's output written once to "ref".
struct JobFolder {
    explicit JobFolder(const Job& job) : job(job) {
        dir.Write("BARS.CVO", kBars);
        EXPECT_EQ(RunCharvo(dir, For(job, "ref")), 0) << job.name;
        reference = ReadBytes(dir.path() / "ref");
        // More than the 512-byte file size limit of the tests below.
        EXPECT_GT(reference.size(), 512u);
        fs::remove(dir.path() / "ref");
    }
    int Run(const std::string& target) { return RunCharvo(dir, For(job, target)); }
    std::string Err() const { return ReadBytes(dir.path() / "stderr.txt"); }
    // Every name in the folder but the document and stderr.txt.
    std::vector<std::string> Others() const {
        std::vector<std::string> names = FilesIn(dir.path());
        std::erase_if(names,
                      [](const std::string& n) { return n == "BARS.CVO" || n == "stderr.txt"; });
        return names;
    }
    const Job& job;
    TempDir dir;
    std::string reference;
};

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(OutputTargetsTest, RegularFilesAndLinks) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        JobFolder f(job);
        f.dir.Write("old.out", "old");
        ASSERT_EQ(f.Run("old.out"), 0);
        EXPECT_EQ(ReadBytes(f.dir.path() / "old.out"), f.reference);

        // A link keeps being a link; the file it points to is replaced.
        f.dir.Write("real.out", "old");
        fs::create_symlink("real.out", f.dir.path() / "link.out");
        ASSERT_EQ(f.Run("link.out"), 0);
        EXPECT_TRUE(fs::is_symlink(f.dir.path() / "link.out"));
        EXPECT_EQ(ReadBytes(f.dir.path() / "real.out"), f.reference);
        // A dangling link makes the file it names.
        fs::create_symlink("made.out", f.dir.path() / "dangling.out");
        ASSERT_EQ(f.Run("dangling.out"), 0);
        EXPECT_TRUE(fs::is_symlink(f.dir.path() / "dangling.out"));
        EXPECT_EQ(ReadBytes(f.dir.path() / "made.out"), f.reference);
        EXPECT_EQ(f.Others(), (std::vector<std::string>{"dangling.out", "link.out", "made.out",
                                                        "old.out", "real.out"}));
        // A relative link in another folder names a file beside the link,
        // not one in the folder the program runs in.
        fs::create_directory(f.dir.path() / "sub");
        fs::create_symlink("there.out", f.dir.path() / "sub" / "link.out");
        ASSERT_EQ(f.Run("sub/link.out"), 0);
        EXPECT_EQ(ReadBytes(f.dir.path() / "sub" / "there.out"), f.reference);
        EXPECT_FALSE(fs::exists(f.dir.path() / "there.out"));
    }
}

TEST(OutputTargetsTest, StreamsAreWrittenInPlace) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        JobFolder f(job);
        ASSERT_EQ(::mkfifo((f.dir.path() / "pipe").c_str(), 0600), 0);
        // A reader on the FIFO gets the whole output; the FIFO stays one.
        EXPECT_EQ(RunInShell(f.dir, "cat pipe >got & \"$CHARVO\" " + For(job, "pipe") +
                                        "; code=$?; wait; exit $code"),
                  0);
        EXPECT_EQ(ReadBytes(f.dir.path() / "got"), f.reference);
        EXPECT_TRUE(fs::is_fifo(f.dir.path() / "pipe"));
        // The process's own standard output, into a pipe, by either name;
        // "-" is no file of that name.
        for (const char* name : {"/dev/stdout", "-"}) {
            EXPECT_EQ(RunInShell(f.dir, "\"$CHARVO\" " + For(job, name) + " | cat >piped"), 0)
                << name;
            EXPECT_EQ(ReadBytes(f.dir.path() / "piped"), f.reference) << name;
        }
        EXPECT_FALSE(fs::exists(f.dir.path() / "-"));
    }
}

TEST(OutputTargetsTest, DevicesAreWrittenAndNeverReplaced) {
    TempDir probe;
    // Nodes of our own, in the test's folder, for the null and the full device.
    if (::mknod((probe.path() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here; the FIFO test covers streams";
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        JobFolder f(job);
        ASSERT_EQ(::mknod((f.dir.path() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod((f.dir.path() / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        EXPECT_EQ(f.Run("null"), 0);
        EXPECT_TRUE(fs::is_character_file(f.dir.path() / "null"));
        EXPECT_EQ(f.Run("full"), 2);
        EXPECT_TRUE(fs::is_character_file(f.dir.path() / "full"));
        EXPECT_NE(f.Err().find("No space left on device"), std::string::npos) << f.Err();
        EXPECT_EQ(Lines(f.Err()), 1) << f.Err();
        EXPECT_EQ(f.Others(), (std::vector<std::string>{"full", "null"}));
    }
}

TEST(OutputTargetsTest, FoldersAreRefused) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        JobFolder f(job);
        fs::create_directory(f.dir.path() / "folder");
        EXPECT_EQ(f.Run("folder"), 2);
        EXPECT_TRUE(fs::is_directory(f.dir.path() / "folder"));
        EXPECT_TRUE(fs::is_empty(f.dir.path() / "folder"));
        EXPECT_NE(f.Err().find("folder"), std::string::npos) << f.Err();
        EXPECT_EQ(Lines(f.Err()), 1) << f.Err();
    }
}

TEST(OutputTargetsTest, FileSizeLimitFailsTheJobAndKeepsTheOldFile) {
    for (const Job& job : kJobs) {
        SCOPED_TRACE(job.name);
        JobFolder f(job);
        f.dir.Write("old.out", "old");
        // 512 bytes: the document reads, the output cannot be written.
        EXPECT_EQ(RunInShell(f.dir, "ulimit -f 1 && \"$CHARVO\" " + For(job, "old.out")), 2);
        EXPECT_EQ(ReadBytes(f.dir.path() / "old.out"), "old");
        EXPECT_NE(f.Err().find("File too large"), std::string::npos) << f.Err();
        EXPECT_EQ(Lines(f.Err()), 1) << f.Err();
        EXPECT_EQ(f.Others(), std::vector<std::string>{"old.out"});  // no partial file
        // A new name fails the same way and is left untaken.
        EXPECT_EQ(RunInShell(f.dir, "ulimit -f 1 && \"$CHARVO\" " + For(job, "new.out")), 2);
        EXPECT_NE(f.Err().find("cannot write new.out: File too large"), std::string::npos)
            << f.Err();
        EXPECT_EQ(f.Others(), std::vector<std::string>{"old.out"});
    }
}

TEST(OutputTargetsTest, DumpsPastAFileSizeLimitFailToo) {
    // The blank graphics screen's PNG eight times as large, as for the jobs.
    for (const char* option : {"--dump", "--scale=8 --dump-png"}) {
        SCOPED_TRACE(option);
        TempDir dir;
        dir.Write("keys", "v");
        dir.Write("old.out", "old");
        EXPECT_EQ(
            RunInShell(dir, std::string("ulimit -f 1 && \"$CHARVO\" --headless --keys=keys ") +
                                option + "=old.out"),
            2);
        EXPECT_EQ(ReadBytes(dir.path() / "old.out"), "old");
        EXPECT_NE(ReadBytes(dir.path() / "stderr.txt").find("File too large"), std::string::npos);
        EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"keys", "old.out", "stderr.txt"}));
    }
}

TEST(OutputTargetsTest, SaveBeyondAFileSizeLimitKeepsTheDocumentAndTheOldFile) {
    TempDir dir;
    const std::string old = kBars;
    dir.Write("BARS.CVO", old);
    // Files, Save over BARS with a changed title; the dump goes out through a
    // pipe, which the limit does not reach.
    dir.Write("keys", "<Esc>tftNew title<Enter><Esc><Esc>fsBARS<Enter>y");
    EXPECT_EQ(RunInShell(dir,
                         "(ulimit -f 1 && \"$CHARVO\" --headless --keys=keys "
                         "--dump=/dev/stdout BARS; echo $? >code) | cat >dump.txt; "
                         "exit $(cat code)"),
              3);  // the script ends on the complaint
    const std::string dump = ReadBytes(dir.path() / "dump.txt");
    EXPECT_NE(dump.find("That file could not be written!"), std::string::npos) << dump;
    EXPECT_EQ(ReadBytes(dir.path() / "BARS.CVO"), old);
    EXPECT_EQ(FilesIn(dir.path()),
              (std::vector<std::string>{"BARS.CVO", "code", "dump.txt", "keys", "stderr.txt"}));
}

// A full file system under a job that was to replace a file there.
TEST(OutputTargetsTest, PrintToOnAFullDiskKeepsTheOldStream) {
    TempDir dir;
    dir.Write("BARS.CVO", kBars);
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    if (RunInShell(dir, "mount -t tmpfs -o size=64k tmpfs disk") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // The old stream, then the disk filled up to a little room.
    const int code = RunInShell(
        dir,
        "printf old >disk/job.prn && (dd if=/dev/zero of=disk/filler bs=1k count=56 2>/dev/null; "
        "true) && \"$CHARVO\" --print-to=disk/job.prn --print-mode=1 BARS; code=$?; "
        "cat disk/job.prn >job.after; ls disk >listing; umount disk; exit $code");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ReadBytes(dir.path() / "job.after"), "old");
    EXPECT_EQ(ReadBytes(dir.path() / "listing"), "filler\njob.prn\n");
    const std::string err = ReadBytes(dir.path() / "stderr.txt");
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_EQ(Lines(err), 1) << err;
}

}  // namespace
}  // namespace charvo
