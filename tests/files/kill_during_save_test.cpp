// The real program killed (SIGKILL) at many moments of Files > Save over an
// existing document: the document is always the whole old or the whole new
// file, and a temporary file a kill leaves behind neither changes what the
// next start reads nor outlives that start's Save.
//
// The moments come from ptrace, so they need no clock, and they are counted
// from the save itself in the run being stopped: the program stops at each
// system call, the save begins at its check that the document may be
// written, and a kill lands after the k-th stop from there plus up to d
// single-stepped instructions (never past the next system call), with k
// spread evenly over every stop of the save and d over the code between two
// stops. Start-up differs from run to run (the loader, the allocator), so
// counting from the exec would land elsewhere on a loaded machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/chart_document.h"
#include "document/document_slots.h"
#include "files/document_file.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

constexpr int kKills = 240;
// Instructions single-stepped past a stop at most, short of the next
// system call: more than lie between most calls of the save.
constexpr int kMostSteps = 4000;
// Stops after the rename that still count as the save: the folder's sync.
constexpr int kStopsAfter = 12;
constexpr int kTracedChildFailed = 97;

// The document on disk before the save: more than the new one holds, so a
// new file cut short or an old one partly overwritten differs from both.
std::string OldDocument() {
    test::Doc doc;
    doc.Type(ChartType::Vertical3DBar).Title(Title::First, "The old document");
    for (int set = 1; set <= kSetCount; ++set)
        for (int item = 1; item <= kItemCount; ++item)
            doc.Value(set, item, std::to_string(set * 1000 + item));
    return DocumentText(doc.document());
}

// A run of the program, started under ptrace, stopped at the exec.
class TracedRun {
  public:
    TracedRun(const fs::path& dir, const std::vector<std::string>& args) {
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 1), ::dup2(null, 2);
            }
            if (::chdir(dir.c_str()) != 0 || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                ::_exit(kTracedChildFailed);
            ::execv(argv[0], argv.data());
            ::_exit(kTracedChildFailed);
        }
        int status = 0;
        running_ = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFSTOPPED(status);
        traced_ = running_ && ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr,
                                       PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
        if (!traced_) Kill();
    }
    ~TracedRun() { Kill(); }
    TracedRun(const TracedRun&) = delete;
    TracedRun& operator=(const TracedRun&) = delete;

    bool traced() const { return traced_; }

    // Runs to the next system call stop (entry or exit); false once the
    // program has ended.
    bool NextStop() {
        long signal = 0;  // a signal that stopped the program is passed on
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) != 0) return Ended();
            int status = 0;
            if (::waitpid(pid_, &status, 0) != pid_ || WIFEXITED(status) || WIFSIGNALED(status))
                return Ended();
            if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
                entry_ = !entry_;
                return true;
            }
            signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
        }
    }

    // At an entry stop: the call and its first three arguments.
    user_regs_struct Registers() const {
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, pid_, nullptr, &regs);
        return regs;
    }
    bool AtEntry() const { return entry_; }

    // The string at `address` in the program.
    std::string StringAt(unsigned long long address) const {
        std::string text;
        for (;; address += sizeof(long)) {
            errno = 0;
            const long word = ::ptrace(PTRACE_PEEKDATA, pid_, address, nullptr);
            if (errno != 0) return text;
            for (std::size_t i = 0; i < sizeof word; ++i) {
                const char c =
                    static_cast<char>((static_cast<unsigned long>(word) >> (8 * i)) & 0xFF);
                if (c == '\0' || text.size() > 4096) return text;
                text += c;
            }
        }
    }

    // Up to `instructions` single steps, stopping short of the next system
    // call, so that the kill still lands before the stop after this one.
    void StepWithinGap(int instructions) {
        for (int i = 0; i < instructions && running_; ++i) {
            errno = 0;
            const long code = ::ptrace(PTRACE_PEEKTEXT, pid_, Registers().rip, nullptr);
            if (errno != 0 || (code & 0xFFFF) == 0x050F) return;  // "syscall"
            int status = 0;
            if (::ptrace(PTRACE_SINGLESTEP, pid_, nullptr, nullptr) != 0 ||
                ::waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status))
                Ended();
        }
    }

    void Kill() {
        if (!running_) return;  // reaped: the number may be another's by now
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) == pid_ && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        }
        running_ = false;
    }

    // Lets the program run to its end untraced.
    void Finish() {
        if (!running_) return;
        ::ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        running_ = false;
    }

  private:
    bool Ended() {
        running_ = false;
        return false;
    }

    pid_t pid_ = -1;
    bool traced_ = false;
    bool running_ = false;
    bool entry_ = false;
};

const char* const kSaveKeys = "<Esc>fsDOC<Enter>y";

std::vector<std::string> Arguments(const fs::path& keys, bool withDocument) {
    std::vector<std::string> args = {CHARVO_BINARY, "--headless", "--keys=" + keys.string()};
    if (withDocument) args.push_back("DOC");
    return args;
}

bool IsRename(unsigned long long call) {
    return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2;
}

// The save's first call of its own: access(DOCUMENT, W_OK), which nothing
// before it in the run makes.
bool IsSaveStart(const TracedRun& run) {
    if (!run.AtEntry()) return false;
    const user_regs_struct r = run.Registers();
    unsigned long long path = 0, mode = 0;
    if (r.orig_rax == SYS_access) {
        path = r.rdi, mode = r.rsi;
    } else if (r.orig_rax == SYS_faccessat || r.orig_rax == SYS_faccessat2) {
        path = r.rsi, mode = r.rdx;
    } else {
        return false;
    }
    return mode == W_OK && run.StringAt(path).ends_with("DOC.CVO");
}

// Runs to the entry stop of the save's first call; false when the program
// ended without saving.
bool RunToSave(TracedRun& run) {
    while (run.NextStop())
        if (IsSaveStart(run)) return true;
    return false;
}

// One whole traced run, to find how many stops after its first one the save
// lasts: to its rename over the document, and the folder's sync after it.
std::optional<int> SaveLength(const fs::path& dir, const fs::path& keys) {
    TracedRun run(dir, Arguments(keys, false));
    if (!run.traced() || !RunToSave(run)) return std::nullopt;
    std::optional<int> created;
    std::optional<int> renamed;
    for (int stop = 1; run.NextStop(); ++stop) {
        if (!run.AtEntry()) continue;
        const user_regs_struct r = run.Registers();
        if (r.orig_rax == SYS_openat && (r.rdx & O_CREAT) != 0 && !created &&
            run.StringAt(r.rsi).ends_with(".tmp"))
            created = stop;
        if (IsRename(r.orig_rax) && created && !renamed) renamed = stop;
    }
    if (!created || !renamed) return std::nullopt;
    return *renamed + 1 + kStopsAfter;
}

std::vector<fs::path> TemporaryFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    return found;
}

// The moment of kill `n` of kKills: a stop spread evenly over the save, and
// a number of instructions past it from a fixed sequence.
struct Moment {
    int stop;
    int steps;
};

Moment MomentOf(int n, int saveStops) {
    const int stops = saveStops + 1;
    std::uint32_t mix = static_cast<std::uint32_t>(n) * 2654435761U;
    mix ^= mix >> 15;
    return {n * stops / kKills, static_cast<int>(mix % kMostSteps)};
}

TEST(KillDuringSaveTest, DocumentIsOldOrNewAndLeftoversDoNotMatter) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "reads the system call registers of x86-64";
#endif
    TempDir dir;
    const fs::path doc = dir.path() / "DOC.CVO";
    const fs::path keys = dir.path() / "save.keys";
    dir.Write("save.keys", kSaveKeys);

    const std::string oldBytes = OldDocument();
    dir.Write("DOC.CVO", oldBytes);
    const std::optional<int> save = SaveLength(dir.path(), keys);
    if (!save) {
        // Either no ptrace here (a container may forbid it) or no save seen.
        TracedRun probe(dir.path(), {"/bin/true"});
        if (!probe.traced()) GTEST_SKIP() << "ptrace is not allowed here";
        FAIL() << "the traced run made no temporary file, or never renamed it";
    }
    const std::string newBytes = ReadBytes(doc);
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_TRUE(TemporaryFiles(dir.path()).empty());

    int keptOld = 0, keptNew = 0, leftovers = 0;
    for (int n = 0; n < kKills; ++n) {
        dir.Write("DOC.CVO", oldBytes);
        const Moment at = MomentOf(n, *save);
        {
            TracedRun run(dir.path(), Arguments(keys, false));
            ASSERT_TRUE(run.traced());
            ASSERT_TRUE(RunToSave(run)) << "kill " << n << ": the program ended without saving";
            bool running = true, renamed = false;
            for (int stop = 1; stop <= at.stop && running; ++stop) {
                running = run.NextStop();
                renamed =
                    renamed || (running && run.AtEntry() && IsRename(run.Registers().orig_rax));
            }
            // A run a few calls shorter than the first may end among the
            // last moments, but never before its rename.
            ASSERT_TRUE(running || renamed)
                << "kill " << n << ": the program ended before stop " << at.stop << " of the save";
            run.StepWithinGap(at.steps);
            run.Kill();
        }
        const std::string after = ReadBytes(doc);
        ASSERT_TRUE(after == oldBytes || after == newBytes)
            << "kill " << n << " at stop " << at.stop << " + " << at.steps
            << " instructions left a document of " << after.size() << " bytes";
        (after == oldBytes ? keptOld : keptNew)++;

        // The next start, with the leftover beside the document: it reads
        // the document, not the leftover (saving it again changes nothing),
        // and no temporary file outlives its Save.
        const bool leftover = !TemporaryFiles(dir.path()).empty();
        leftovers += leftover ? 1 : 0;
        if (!leftover && n % 8 != 0) continue;
        TracedRun next(dir.path(), Arguments(keys, true));
        ASSERT_TRUE(next.traced());
        next.Finish();
        EXPECT_EQ(ReadBytes(doc), after) << "the start after kill " << n << " read something else";
        EXPECT_TRUE(TemporaryFiles(dir.path()).empty())
            << "a temporary file outlived the Save after kill " << n;
    }
    // The kills were spread over the save: some before the rename, some
    // after it, and some while the temporary file stood.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(keptNew, 0);
    EXPECT_GT(leftovers, 0);
    std::printf("%d kills: %d kept the old document, %d the new, %d left a temporary file\n",
                kKills, keptOld, keptNew, leftovers);
}

}  // namespace
}  // namespace charvo
