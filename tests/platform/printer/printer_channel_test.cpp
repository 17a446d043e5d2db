// The printer channel on a real file system and real processes: files are
// appended to, commands get each job on their standard input, and a target
// that goes away never takes the program with it.
#include "platform/printer/printer_channel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Every byte value, so that nothing on the way treats the job as text.
Bytes AllByteValues() {
    Bytes b;
    for (int i = 0; i < 256; ++i)
        b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

bool SendJob(PrinterChannel& channel, const std::vector<Bytes>& pieces) {
    channel.BeginJob();
    for (const Bytes& piece : pieces)
        channel.Write(piece);
    return channel.EndJob();
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(PrinterChannelTest, FileJobsAreAppended) {
    test::TempDir dir;
    dir.Write("LPT1.PRN", "OLD");
    auto channel = MakePrinterChannel(kDefaultPrinterTarget, dir.path());
    EXPECT_TRUE(channel->Ready());
    EXPECT_TRUE(SendJob(*channel, {B("AB"), B("C")}));
    EXPECT_TRUE(SendJob(*channel, {AllByteValues()}));
    const Bytes all = AllByteValues();
    EXPECT_EQ(ReadAll(dir.path() / "LPT1.PRN"), "OLDABC" + std::string(all.begin(), all.end()));
}

TEST(PrinterChannelTest, RelativePathsAreTakenFromTheBaseDirectory) {
    test::TempDir dir;
    test::TempDir other;
    auto relative = MakePrinterChannel("out.prn", dir.path());
    EXPECT_TRUE(SendJob(*relative, {B("x")}));
    EXPECT_EQ(ReadAll(dir.path() / "out.prn"), "x");
    auto absolute = MakePrinterChannel((other.path() / "abs.prn").string(), dir.path());
    EXPECT_TRUE(SendJob(*absolute, {B("y")}));
    EXPECT_EQ(ReadAll(other.path() / "abs.prn"), "y");
}

TEST(PrinterChannelTest, ReadinessCheckCreatesNothing) {
    test::TempDir dir;
    auto channel = MakePrinterChannel("new.prn", dir.path());
    EXPECT_TRUE(channel->Ready());
    EXPECT_FALSE(fs::exists(dir.path() / "new.prn"));
}

TEST(PrinterChannelTest, UnwritableTargetsAreNotReadyAndJobsEndQuietly) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    // A missing directory, a directory, and a pipe nobody reads (which must
    // not wait for a reader).
    for (const char* target : {"missing/LPT1.PRN", "sub", "fifo", ""}) {
        auto channel = MakePrinterChannel(target, dir.path());
        EXPECT_FALSE(channel->Ready()) << target;
        EXPECT_FALSE(channel->BeginJob()) << target;
        EXPECT_FALSE(channel->Write(B("data"))) << target;
        EXPECT_FALSE(channel->EndJob()) << target;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(PrinterChannelTest, CommandReceivesTheJobOnItsInput) {
    test::TempDir dir;
    const fs::path out = dir.path() / "job.out";
    auto channel = MakePrinterChannel("|cat > " + Quoted(out), dir.path());
    EXPECT_TRUE(channel->Ready());
    EXPECT_TRUE(SendJob(*channel, {B("\x1b"
                                     "E"),
                                   AllByteValues()}));
    // The job is complete once EndJob returns.
    const Bytes all = AllByteValues();
    EXPECT_EQ(ReadAll(out), "\x1b" + std::string("E") + std::string(all.begin(), all.end()));
}

TEST(PrinterChannelTest, EachJobGoesToANewProcess) {
    test::TempDir dir;
    const fs::path out = dir.path() / "jobs.out";
    auto channel =
        MakePrinterChannel("|cat >> " + Quoted(out) + "; echo END >> " + Quoted(out), dir.path());
    EXPECT_TRUE(SendJob(*channel, {B("one")}));
    EXPECT_TRUE(SendJob(*channel, {B("two")}));
    EXPECT_EQ(ReadAll(out), "oneEND\ntwoEND\n");
}

TEST(PrinterChannelTest, CommandThatStopsReadingEndsTheJobQuietly) {
    test::TempDir dir;
    // More than any pipe holds, so the writes must meet the closed pipe.
    const Bytes big(4 << 20, 'x');
    for (const char* command : {"|exit 0", "|head -c 10 > /dev/null", "|no-such-command-here"}) {
        auto channel = MakePrinterChannel(command, dir.path());
        ASSERT_TRUE(channel->BeginJob()) << command;
        EXPECT_FALSE(channel->Write(big)) << command;
        EXPECT_FALSE(channel->Write(B("more"))) << command << ": the rest is dropped";
        EXPECT_FALSE(channel->EndJob()) << command;
        // Still here: the broken pipe was no signal. Nothing is left pending either.
        sigset_t pending;
        sigpending(&pending);
        EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << command;
        // The next job starts afresh.
        EXPECT_TRUE(channel->BeginJob()) << command;
        channel->EndJob();
    }
}

TEST(PrinterChannelTest, CommandStartsWithBrokenPipesFatalAgain) {
    test::TempDir dir;
    const fs::path out = dir.path() / "status.out";
    // Whatever this program does with SIGPIPE and SIGXFSZ (it ignores the
    // latter), the command must not inherit it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    struct sigaction oldSize {};
    sigaction(SIGPIPE, &ignore, &old);
    sigaction(SIGXFSZ, &ignore, &oldSize);
    sigset_t pipeOnly, oldMask;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &oldMask);

    auto channel = MakePrinterChannel("|grep -E '^Sig(Blk|Ign)' /proc/self/status > " + Quoted(out),
                                      dir.path());
    SendJob(*channel, {B("x")});

    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGPIPE, &old, nullptr);
    sigaction(SIGXFSZ, &oldSize, nullptr);

    const std::string status = ReadAll(out);
    ASSERT_NE(status.find("SigBlk:"), std::string::npos) << status;
    // SIGPIPE is signal 13, bit 0x1000 of both masks.
    const auto mask = [&](const std::string& name) {
        const std::size_t at = status.find(name + ":");
        return std::stoull(status.substr(at + name.size() + 1), nullptr, 16);
    };
    EXPECT_EQ(mask("SigBlk") & 0x1000, 0u);
    EXPECT_EQ(mask("SigIgn") & 0x1000, 0u);
    EXPECT_EQ(mask("SigIgn") & (1ull << (SIGXFSZ - 1)), 0u);
}

TEST(PrinterChannelTest, AFileJobCutShortIsTakenBackOut) {
    test::TempDir dir;
    dir.Write("LPT1.PRN", "OLD");
    // In a child: a file size limit of 1 KB, beyond which writes fail (the
    // program ignores the signal that would end it there).
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        auto channel = MakePrinterChannel(kDefaultPrinterTarget, dir.path());
        const bool sent = SendJob(*channel, {Bytes(600, 'a'), Bytes(600, 'b')});
        const bool small = SendJob(*channel, {B("ok")});  // a whole job still fits
        ::_exit(!sent && small ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(dir.path() / "LPT1.PRN"), "OLDok");
}

TEST(PrinterChannelTest, CommandReadiness) {
    test::TempDir dir;
    EXPECT_TRUE(MakePrinterChannel("|cat > /dev/null", dir.path())->Ready());
    EXPECT_FALSE(MakePrinterChannel("|", dir.path())->Ready());
    EXPECT_FALSE(MakePrinterChannel("|  ", dir.path())->Ready());
}

TEST(PrinterChannelTest, FailedCommandReportsTheJobLost) {
    test::TempDir dir;
    auto channel = MakePrinterChannel("|cat > /dev/null; exit 3", dir.path());
    EXPECT_FALSE(SendJob(*channel, {B("abc")}));
}

}  // namespace
}  // namespace charvo
