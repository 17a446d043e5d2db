// The real binary's jobs over data and many documents: CSV in and out,
// batches with an output folder, the progress line, scaled pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics_frame.h"
#include "platform/png/png_reader.h"
#include "support/child_process.h"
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

// Document n of a run: each of the thirteen chart types in turn, with
// numbers of its own.
std::string NumberedDocument(int n) {
    Doc doc = Doc::Empty();
    doc.Type(ChartTypeOfMenuItem(1 + n % kChartTypeCount)).Label(1, "North").Label(2, "South");
    for (int item = 1; item <= 5; ++item) {
        doc.Name(item, "Q" + std::to_string(item))
            .Value(1, item, std::to_string(10 + (n * 7 + item * 13) % 90))
            .Value(2, item, std::to_string(5 + (n * 3 + item * 11) % 60));
    }
    return doc.Bytes();
}

std::string Stderr(const TempDir& dir) {
    return ReadBytes(dir.path() / "stderr.txt");
}

// The input mixes what a round trip could lose: a separator inside quotes, doubled quotes, an
// exponent, a negative number, empty cells and a letter outside ASCII. Comparing the two documents
// whole also covers the values that have no check of their own.
TEST(CsvJobTest, ImportExportImportGivesTheSameDocumentBytes) {
    TempDir dir;
    dir.Write("in.csv",
              "Region;\"N, upper\";South\n"
              "Jan;12.5;-3\n"
              "\"Feb \"\"b\"\"\";1E3;\n"
              "Mär;;7\n");
    ASSERT_EQ(RunCharvo(dir, "--import-csv=in.csv FIRST"), 0) << Stderr(dir);
    const std::string first = ReadBytes(dir.path() / "FIRST.CVO");
    // The comma must survive inside the label, which shows that the semicolon was taken as the
    // separator and the quotes were removed.
    EXPECT_NE(first.find("N, upper\r\n"), std::string::npos);
    EXPECT_NE(first.find("Feb \"b\"\r\n"), std::string::npos);
    EXPECT_NE(first.find("M\x84r\r\n"), std::string::npos) << "ä as code page 437";
    ASSERT_EQ(RunCharvo(dir, "--export-csv=out.csv FIRST"), 0) << Stderr(dir);
    const std::string exported = ReadBytes(dir.path() / "out.csv");
    EXPECT_NE(exported.find("\"N, upper\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("Mär"), std::string::npos) << "back as UTF-8: " << exported;
    // The second import goes to a new name, so nothing in SECOND.CVO can be left over from the
    // first document.
    ASSERT_EQ(RunCharvo(dir, "--import-csv=out.csv SECOND"), 0) << Stderr(dir);
    EXPECT_EQ(ReadBytes(dir.path() / "SECOND.CVO"), first);
}

TEST(CsvJobTest, AProblemFailsTheJobAndLeavesTheDocumentAlone) {
    struct Case {
        const char* what;
        std::string csv;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unclosed quote", ",A\nJan,\"12\n", "row 2"},
        {"not a number", ",A\nJan,12\nFeb,twelve\n", "row 3, column 2"},
        {"invalid UTF-8", ",A\nJ\xff,1\n", "row 2, column 1"},
        {"a label too long", ",ABCDEFGHIJKLMNOPQRSTUVWXYZ\nJan,1\n", "row 1, column 2"},
        // Far more than any table: refused unread, not held in memory.
        {"a file of 9 MB", ",A\n" + std::string(9 << 20, '\n'), "bad.csv: it is larger than 8 MB"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string old = NumberedDocument(3);
        dir.Write("KEEP.CVO", old);
        dir.Write("bad.csv", c.csv);
        EXPECT_EQ(RunCharvo(dir, "--import-csv=bad.csv KEEP"), 2) << c.what;
        EXPECT_NE(Stderr(dir).find(c.message), std::string::npos) << c.what << ": " << Stderr(dir);
        EXPECT_EQ(ReadBytes(dir.path() / "KEEP.CVO"), old) << c.what;
        EXPECT_EQ(RunCharvo(dir, "--import-csv=bad.csv NEW"), 2) << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "NEW.CVO")) << c.what;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << c.what << ": " << entry.path();
    }
}

TEST(CsvJobTest, TheDocumentNameIsOneTheSaveDialogWouldTake) {
    const struct {
        const char* name;
        const char* file;     // written, or nullptr
        const char* message;  // stderr's first line otherwise
    } cases[] = {
        {"SALES", "SALES.CVO", nullptr},
        {"SALES.CVO", "SALES.CVO", nullptr},
        {"notes.cvo", "notes.CVO", nullptr},
        {"QUARTER9", "QUARTER9.CVO", nullptr},
        {"QUARTER99", nullptr,
         "charvo: QUARTER99 is no document name: at most 8 characters come before .CVO\n"},
        {"a\xC3\x84\xC3\x96", nullptr,
         // (Messages show bytes beyond ASCII escaped.)
         "charvo: a\\xC3\\x84\\xC3\\x96 is no document name: only ASCII letters, digits and "
         "signs make one\n"},
        {"A;B", nullptr, "charvo: A;B is no document name (the Save dialog refuses it)\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("in.csv", ",A\nJan,1\n");
        const int code = RunCharvo(dir, std::string("--import-csv=in.csv '") + c.name + "'");
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().extension() != ".csv" && entry.path().extension() != ".txt")
                made.push_back(entry.path().filename().string());
        if (c.file != nullptr) {
            EXPECT_EQ(code, 0) << c.name << ": " << Stderr(dir);
            EXPECT_EQ(made, std::vector<std::string>{c.file}) << c.name;
        } else {
            EXPECT_EQ(code, 2) << c.name;
            EXPECT_EQ(Stderr(dir), c.message) << c.name;
            EXPECT_TRUE(made.empty()) << c.name;
        }
    }
}

TEST(BatchManyTest, OneRunWritesWhatSingleRunsWriteAndReportsTheUnreadable) {
    constexpr int kCount = 200;
    constexpr int kBad = 77;
    TempDir dir;
    std::string names;
    for (int n = 0; n < kCount; ++n) {
        const std::string name = "D" + std::to_string(n);
        if (n == kBad)
            fs::create_directory(dir.path() / (name + ".CVO"));
        else
            dir.Write(name + ".CVO", NumberedDocument(n));
        names += " " + name;
    }
    EXPECT_EQ(RunCharvo(dir, "--export-png=out/ -j 4" + names), 2);
    const std::string err = Stderr(dir);
    EXPECT_EQ(err, "charvo: D77: cannot open D77.CVO: it is a folder\n");
    // The same documents one process each, in a shell loop.
    ASSERT_EQ(RunInShell(dir,
                         "mkdir single; for n in $(seq 0 199); do [ $n = 77 ] && continue; "
                         "\"$CHARVO\" --export-png=single/D$n.png D$n || exit 1; done"),
              0)
        << Stderr(dir);
    int compared = 0;
    for (int n = 0; n < kCount; ++n) {
        const std::string png = "D" + std::to_string(n) + ".png";
        if (n == kBad) {
            EXPECT_FALSE(fs::exists(dir.path() / "out" / png));
            continue;
        }
        const std::string batch = ReadBytes(dir.path() / "out" / png);
        ASSERT_FALSE(batch.empty()) << png;
        EXPECT_EQ(batch, ReadBytes(dir.path() / "single" / png)) << png;
        ++compared;
    }
    EXPECT_EQ(compared, kCount - 1);
}

// A batch of eight under a limit of the system, as a plain user (root is
// not held to a process limit); the exit code, -1 when it did not exit.
int BatchUnderLimit(const TempDir& dir, int resource, rlim_t limit) {
    return test::InChild([&] {
        if (!test::BecomePlainUser() || ::chdir(dir.path().c_str()) != 0) return 90;
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || ::dup2(err, 2) < 0) return 91;
        const rlimit r{limit, limit};
        if (::setrlimit(resource, &r) != 0) return 92;
        // LeakSanitizer checks from a thread of its own at exit, which a
        // process limit forbids; the limit is on the program, not on it.
        if (resource == RLIMIT_NPROC) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl("./charvo", "charvo", "--export-png=out/", "-j", "8", "D0", "D1", "D2", "D3", "D4",
                "D5", "D6", "D7", static_cast<char*>(nullptr));
        return 93;
    });
}

TEST(BatchManyTest, ALimitOnThreadsOrMemoryFailsDocumentsNotTheProcess) {
    // Under a process limit the workers' threads cannot start; under a small
    // address-space limit neither can their stacks, or drawing runs out. At
    // every limit the batch ends by itself, each PNG written is whole and
    // each one missing has its line.
    struct Limit {
        int resource;
        rlim_t value;
    };
    std::vector<Limit> limits = {{RLIMIT_NPROC, 1}};
#if !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer reserves more address space than any of these.)
    for (rlim_t megabytes = 24; megabytes <= 96; megabytes += 8)
        limits.push_back({RLIMIT_AS, megabytes << 20});
#endif
    TempDir dir;
    for (int n = 0; n < 8; ++n)
        dir.Write("D" + std::to_string(n) + ".CVO", NumberedDocument(n));
    fs::permissions(dir.path(), fs::perms(0777));
    // A copy the plain user can reach, wherever the build is (root's home
    // is closed to others).
    fs::copy_file(CHARVO_BINARY, dir.path() / "charvo");
    for (const Limit& limit : limits) {
        const std::string what = (limit.resource == RLIMIT_NPROC ? "processes " : "bytes ") +
                                 std::to_string(limit.value);
        fs::remove_all(dir.path() / "out");
        const int code = BatchUnderLimit(dir, limit.resource, limit.value);
        EXPECT_TRUE(code == 0 || code == 2) << what << ": exit " << code;
        const std::string err = Stderr(dir);
        for (int n = 0; n < 8; ++n) {
            const std::string name = "D" + std::to_string(n);
            const fs::path png = dir.path() / "out" / (name + ".png");
            if (fs::exists(png)) {
                EXPECT_TRUE(ReadBytes(png).ends_with(std::string("IEND\xAE\x42\x60\x82", 8)))
                    << what << ": " << name;
            } else {
                EXPECT_NE(err.find("charvo: " + name + ": "), std::string::npos)
                    << what << ": " << name << " is missing without a word: " << err;
            }
        }
        // With one thread the batch has all it needs.
        if (limit.resource == RLIMIT_NPROC) {
            EXPECT_EQ(code, 0) << err;
        }
    }
    fs::permissions(dir.path(), fs::perms(0755));
}

TEST(BatchManyTest, PatternsNameEachOutputAndClashesAreRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "docs");
    dir.Write("docs/EAST.CVO", NumberedDocument(0));
    dir.Write("WEST.CVO", NumberedDocument(12));
    // %n stands for the document's name without folder or extension: docs/EAST.CVO gives
    // t-EAST.csv, and WEST, given without an extension, gives t-WEST.csv.
    ASSERT_EQ(RunCharvo(dir, "--export-csv='t-%n.csv' docs/EAST.CVO WEST"), 0) << Stderr(dir);
    EXPECT_NE(ReadBytes(dir.path() / "t-EAST.csv").find("Q5"), std::string::npos);
    EXPECT_NE(ReadBytes(dir.path() / "t-WEST.csv").find("North"), std::string::npos);
    // Two documents of one name would write one file: the second is refused.
    EXPECT_EQ(RunCharvo(dir, "--export-png=out/ docs/EAST WEST EAST"), 2);
    // There is no EAST.CVO beside WEST.CVO, yet the message is about the clash: out/EAST.png
    // already belongs to docs/EAST.
    EXPECT_NE(Stderr(dir).find("EAST: another document is written to"), std::string::npos)
        << Stderr(dir);
    // The refusal concerns the clashing document alone; WEST is still written although the run
    // ends with 2.
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "WEST.png"));
    // Several documents need somewhere to put several outputs.
    EXPECT_EQ(RunCharvo(dir, "--export-png=one.png EAST WEST"), 2);
    EXPECT_FALSE(fs::exists(dir.path() / "one.png"));
}

// Documents of several folders, named in turn: each is read from its own.
TEST(BatchManyTest, EachDocumentIsReadFromItsOwnFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "a");
    fs::create_directory(dir.path() / "b");
    dir.Write("a/P.CVO", NumberedDocument(0));
    dir.Write("b/Q.CVO", NumberedDocument(12));
    dir.Write("a/R.CVO", NumberedDocument(12));
    dir.Write("S.CVO", NumberedDocument(0));
    ASSERT_EQ(RunCharvo(dir, "--export-csv=out/ a/P b/Q a/R S"), 0) << Stderr(dir);
    const struct {
        const char* output;
        const char* has;
    } cases[] = {{"P.csv", "Q5"}, {"Q.csv", "North"}, {"R.csv", "North"}, {"S.csv", "Q5"}};
    for (const auto& c : cases)
        EXPECT_NE(ReadBytes(dir.path() / "out" / c.output).find(c.has), std::string::npos)
            << c.output;
}

TEST(BatchManyTest, OutputsThatAreOneFileByAnotherNameAreRefusedBeforeDrawing) {
    // Names that differ as text but name one file: a link (dangling, to a
    // file not there yet, or to an existing one) and a folder named twice.
    const struct {
        const char* setUp;
        const char* target;
    } cases[] = {
        {"mkdir o && ln -s B1.png o/A1.png", "o/%n.png"},
        {"mkdir o && touch o/B1.png && ln -s B1.png o/A1.png", "o/%n.png"},
        {"mkdir -p o/sub && ln -s sub o/link && ln -s ../sub/B1.png o/sub/A1.png", "o/link/%n.png"},
        // The same into an output folder, where B1.png is a name not taken yet.
        {"mkdir o && ln -s B1.png o/A1.png", "o/"},
        {"mkdir -p o/sub && ln -s sub o/link && ln -s ../sub/B1.png o/sub/A1.png", "o/link/"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("A1.CVO", NumberedDocument(1));
        dir.Write("B1.CVO", NumberedDocument(2));
        ASSERT_EQ(RunInShell(dir, c.setUp), 0) << c.setUp;
        EXPECT_EQ(RunCharvo(dir, std::string("--export-png=") + c.target + " A1 B1"), 2) << c.setUp;
        EXPECT_NE(Stderr(dir).find("B1: another document is written to"), std::string::npos)
            << c.setUp << ": " << Stderr(dir);
        // A1 went to B1.png through the link, and nothing half-written is left.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "o"))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << c.setUp;
    }
}

TEST(BatchManyTest, APatternsFoldersAreMadeAsAnOutputFoldersAre) {
    TempDir dir;
    dir.Write("A1.CVO", NumberedDocument(1));
    dir.Write("B1.CVO", NumberedDocument(2));
    EXPECT_EQ(RunCharvo(dir, "--export-png=new/deep/%n-chart.png A1 B1"), 0) << Stderr(dir);
    EXPECT_TRUE(fs::exists(dir.path() / "new/deep/A1-chart.png"));
    EXPECT_TRUE(fs::exists(dir.path() / "new/deep/B1-chart.png"));
    // A folder that cannot be made stops the batch before any drawing.
    dir.Write("file", "");
    EXPECT_EQ(RunCharvo(dir, "--export-png=file/%n.png A1 B1"), 2);
    const std::string err = Stderr(dir);
    EXPECT_EQ(err.rfind("charvo: cannot make the folder file: ", 0), 0) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(BatchManyTest, ASignalFinishesTheOutputUnderWayAndBeginsNoOther) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "waits for the openat of x86-64 (257) in /proc/PID/syscall";
#endif
    // B's output is a pipe, so the batch (one worker) waits in its open
    // until the test reads it: the signal comes while B is under way.
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        TempDir dir;
        for (const char* name : {"A", "B", "C"})
            dir.Write(std::string(name) + ".CVO", NumberedDocument(name[0]));
        const std::string script =
            std::string(
                "mkdir out && mkfifo out/B.png || exit 90\n"
                "\"$CHARVO\" --export-png=out/ -j 1 A B C & pid=$!\n"
                // bounded: until it waits in openat (257) on the pipe
                "for i in $(seq 400); do\n"
                "  read -r call rest </proc/$pid/syscall && [ \"$call\" = 257 ] "
                "&& [ -f out/A.png ] && break\n"
                "  sleep 0.05\n"
                "done\n"
                "kill -") +
            signal +
            " $pid\n"
            "cat out/B.png >B.bytes\n"
            "wait $pid\n";
        const int code = RunInShell(dir, script);
        const int number = std::string(signal) == "INT"    ? 2
                           : std::string(signal) == "TERM" ? 15
                                                           : 1;
        EXPECT_EQ(code, 128 + number) << signal << ": " << Stderr(dir);
        // (After it the shell may name the signal that ended its job.)
        const std::string err = Stderr(dir);
        EXPECT_EQ(err.substr(0, err.find('\n') + 1),
                  std::string("charvo: stopped by SIG") + signal + ": 2 of 3 documents written\n");
        EXPECT_TRUE(
            ReadBytes(dir.path() / "B.bytes").ends_with(std::string("IEND\xAE\x42\x60\x82", 8)))
            << signal << ": B's picture was cut short";
        EXPECT_TRUE(fs::exists(dir.path() / "out" / "A.png")) << signal;
        // C was never begun, and nothing half-written is left.
        EXPECT_EQ(FilesIn(dir.path() / "out"), (std::vector<std::string>{"A.png", "B.png"}))
            << signal;
    }
}

TEST(BatchManyTest, ProgressShowsOnATerminalOnly) {
    TempDir dir;
    // With one job the documents finish one at a time, and a delay of 0 makes the progress line
    // appear at once, however fast the run is.
    std::vector<std::string> args = {"--export-png=out/", "-j1"};
    for (int n = 0; n < 30; ++n) {
        dir.Write("P" + std::to_string(n) + ".CVO", NumberedDocument(n));
        args.push_back("P" + std::to_string(n));
    }
    const std::string shown =
        test::RunOnATerminal(dir.path(), args, {{"CHARVO_PROGRESS_AFTER_MS", "0"}}).output;
    EXPECT_NE(shown.find("charvo: 1/30 documents, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" s left"), std::string::npos) << shown;
    // The line is taken away again at the end.
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K") << shown;
    // The folder goes away so that P29.png at the end can come only from the second run.
    fs::remove_all(dir.path() / "out");

    std::string names;
    for (int n = 0; n < 30; ++n)
        names += " P" + std::to_string(n);
    // The pipe to cat takes the terminal away from stdout. The delay is still 0, so silence here
    // can't be put down to a short run.
    ASSERT_EQ(RunInShell(dir, "CHARVO_PROGRESS_AFTER_MS=0 \"$CHARVO\" --export-png=out/ -j1" +
                                  names + " | cat"),
              0);
    EXPECT_EQ(Stderr(dir), "");
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "P29.png"));
}

TEST(ScaleTest, EachPixelBecomesABlockOfItsColour) {
    TempDir dir;
    dir.Write("BARS.CVO", NumberedDocument(2));
    ASSERT_EQ(RunCharvo(dir, "--export-png=one.png BARS"), 0);
    ASSERT_EQ(RunCharvo(dir, "--export-png=two.png --scale=2 BARS"), 0) << Stderr(dir);
    const std::string two = ReadBytes(dir.path() / "two.png");
    // The IHDR's width and height, big-endian after the signature and chunk head.
    ASSERT_GT(two.size(), 24u);
    // The casts come before the shifts because char may be signed: 700 is 0x02BC, and its byte
    // 0xBC would otherwise turn negative and spoil the sum. Width starts at 16, after 8 bytes of
    // signature, 4 of length and 4 of chunk type; height follows at 20.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(two[at]) << 24) |
               (static_cast<unsigned char>(two[at + 1]) << 16) |
               (static_cast<unsigned char>(two[at + 2]) << 8) |
               static_cast<unsigned char>(two[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 700u);
    GraphicsFrame one{}, twice{};
    // It starts at 0, so the 2 expected below has to come from ReadPng.
    int scale = 0;
    std::string error;
    ASSERT_TRUE(ReadPng((dir.path() / "one.png").string(), &one, &error)) << error;
    // ReadPng takes a larger picture only when its blocks are each one colour.
    ASSERT_TRUE(ReadPng((dir.path() / "two.png").string(), &twice, &error, &scale)) << error;
    EXPECT_EQ(scale, 2);
    // The enlarged picture is read back to one pixel per block, so it must equal the plain one
    // exactly, palette included.
    EXPECT_EQ(twice.pixels, one.pixels);
    EXPECT_EQ(twice.palette, one.palette);

    // Both neighbours of the range 1 to 8 and a word that is no number are refused as usage
    // errors, before a picture is written.
    for (const char* wrong : {"--scale=0", "--scale=9", "--scale=x"}) {
        EXPECT_EQ(RunCharvo(dir, std::string("--export-png=bad.png ") + wrong + " BARS"), 2)
            << wrong;
        EXPECT_NE(Stderr(dir).find("Try 'charvo --help'"), std::string::npos) << wrong;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "bad.png"));
}

}  // namespace
}  // namespace charvo
