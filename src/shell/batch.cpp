#include "shell/batch.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "document/chart_type.h"
#include "document/document_slots.h"
#include "files/csv_table.h"
#include "files/document_file.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "print/print_settings.h"

namespace charvo {

namespace {

constexpr int kBatchFailed = 2;
using Clock = std::chrono::steady_clock;

// Everything a batch run writes on stderr, one whole line at a time from
// any thread; on a terminal also a line of progress for runs that take a
// while, kept below the messages.
class Reporter {
  public:
    Reporter(std::size_t total, std::chrono::milliseconds progressAfter)
        : total_(total),
          terminal_(::isatty(STDERR_FILENO) == 1),
          progressAfter_(progressAfter),
          start_(Clock::now()) {}

    void Line(const std::string& text) { Line("", text.c_str()); }
    // Allocates nothing, so that a document's failure is told even when
    // memory has run out.
    void Line(const char* prefix, const char* text) {
        const std::lock_guard lock(mutex_);
        ClearProgress();
        std::fprintf(stderr, "charvo: %s%s\n", prefix, text);
        ShowProgress();
    }
    void Done() {
        // Off a terminal nothing is shown: the workers then share no lock
        // for each document, only the count.
        done_.fetch_add(1, std::memory_order_relaxed);
        if (!terminal_) return;
        const std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        // Shown after a while (a second), and then ten times a second at most.
        if (now - start_ < progressAfter_ || now - shownAt_ < std::chrono::milliseconds(100))
            return;
        shownAt_ = now;
        ShowProgress();
    }
    void Finish() {
        const std::lock_guard lock(mutex_);
        ClearProgress();
    }

  private:
    void ShowProgress() {
        if (shownAt_ == Clock::time_point{}) return;
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        const std::size_t done = done_.load(std::memory_order_relaxed);
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
        std::fprintf(stderr, "\r\033[Kcharvo: %zu/%zu documents, %.0f a second, %.0f s left", done,
                     total_, rate, left);
        std::fflush(stderr);
        progressShown_ = true;
    }
    void ClearProgress() {
        if (!progressShown_) return;
        std::fputs("\r\033[K", stderr);
        progressShown_ = false;
    }

    std::mutex mutex_;
    std::size_t total_;
    std::atomic<std::size_t> done_{0};
    bool terminal_;
    std::chrono::milliseconds progressAfter_;
    bool progressShown_ = false;
    Clock::time_point start_;
    Clock::time_point shownAt_{};
};

// Nobody watches a batch job: what a chart would write on the screen for the
// user goes to stderr instead, one line per key it would wait for, and every
// wait is answered at once. The text is what the console would have shown,
// its line ends (and its wraps at 80 columns) as single blanks.
class TranscriptUser final : public ChartUser {
  public:
    TranscriptUser(Reporter& reporter, std::string prefix)
        : reporter_(reporter), prefix_(std::move(prefix)) {}

    void Write(std::string_view text) override {
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // Control characters move the console's cursor but show nothing.
            if (byte == 7) continue;
            if (byte == 8) {
                if (column_ > 1) --column_;
                continue;
            }
            if (byte == 13) {
                column_ = 1;
                continue;
            }
            if (byte == 10) {
                LineFeed();
                continue;
            }
            if (transcript_.size() < kLimit) transcript_ += c;
            if (++column_ > kScreenColumns) WriteLine();
        }
    }
    void WriteLine() override {
        column_ = 1;
        LineFeed();
    }
    void Beep() override {}
    void WaitAnyKey() override {
        if (transcript_.empty()) return;
        reporter_.Line(prefix_ + EscapeForMessage(transcript_));
        transcript_.clear();
    }

  private:
    static constexpr std::size_t kLimit = 4096;
    void LineFeed() {
        if (!transcript_.empty() && transcript_.back() != ' ' && transcript_.size() < kLimit)
            transcript_ += ' ';
    }
    Reporter& reporter_;
    std::string prefix_;
    std::string transcript_;
    int column_ = 1;
};

// A document as a batch job names it.
struct DocumentName {
    // Where it is looked up: most documents of a batch share one folder,
    // held once rather than copied for each of thousands.
    std::shared_ptr<const std::filesystem::path> folder;
    std::string file;   // NAME.CVO, as the start-up rule makes it
    std::string stem;   // NAME, for the output's name
    std::string shown;  // as the messages name it
};

// The folders documents are looked up in, each made once while the names
// that share it come one after another (docs/A, docs/B, ...).
struct DocumentFolders {
    std::shared_ptr<const std::filesystem::path> here;
    std::filesystem::path lastGiven;  // the parent path of the last name with one
    std::shared_ptr<const std::filesystem::path> last;

    std::shared_ptr<const std::filesystem::path> Of(const std::filesystem::path& path) {
        if (!path.has_parent_path()) return here;
        if (!last || path.parent_path() != lastGiven) {
            lastGiven = path.parent_path();
            last = std::make_shared<const std::filesystem::path>(*here / lastGiven);
        }
        return last;
    }
};

DocumentName NameOf(const std::string& given, DocumentFolders& folders) {
    const std::filesystem::path path(given);
    DocumentName d;
    d.folder = folders.Of(path);
    const std::string base = path.filename().string();
    if (HasDocumentExtension(base)) {
        d.file = base;
        d.stem = base.substr(0, base.size() - 4);
    } else {
        // NAME with ".CVO" appended and cut to 12, as at start-up.
        d.file = PString<12>(base + ".CVO").str();
        d.stem = base;
    }
    d.shown = path.has_parent_path() ? (path.parent_path() / d.file).string() : d.file;
    return d;
}

// Where a document's output goes: the file itself, the folder's NAME.ext,
// or the pattern with every %n its name.
std::string OutputFor(const std::string& target, const DocumentName& d,
                      const OutputFormat& format) {
    if (target.ends_with('/')) return target + d.stem + std::string(format.extension);
    std::string path = target;
    for (std::size_t at = path.find("%n"); at != std::string::npos;
         at = path.find("%n", at + d.stem.size()))
        path.replace(at, 2, d.stem);
    return path;
}

// Which file an output is, so that two names of one file (a link, "./x",
// a folder named twice) count as one: an existing file by its device and
// inode, a new one by its folder's and its name.
std::string InodeIdentity(const struct stat& info) {
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string FileIdentity(const std::string& output) {
    const std::filesystem::path path = FollowLinks(output);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return InodeIdentity(info);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (::stat(folder.c_str(), &info) == 0)
        return InodeIdentity(info) + "/" + path.filename().string();
    return "?" + path.lexically_normal().string();
}

// The signal that stops a batch. A handler can reach nothing but storage
// of its own, so this one flag lives outside any object.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void NoteStopSignal(int signal) {
    stopSignal.store(signal);
}

// Ctrl-C, kill or a closed terminal during a batch: the outputs under way
// are finished (nothing half-written is left), no new one is begun, and the
// run then ends as the signal would have ended it. A second signal ends it
// at once (SA_RESETHAND).
class StopSignals {
  public:
    StopSignals() {
        stopSignal.store(0);
        struct sigaction action {};
        action.sa_handler = NoteStopSignal;
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static int Caught() { return stopSignal.load(); }

    // Ends the process by the signal caught, its own handler put back.
    [[noreturn]] void EndBy(int signal) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }

  private:
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, kSignals.size()> previous_{};
};

// A pattern's folders are made before any drawing, as an output folder is.
std::optional<std::string> MakePatternFolders(const std::vector<std::string>& outputs) {
    std::set<std::filesystem::path> folders;
    for (const std::string& output : outputs)
        if (std::filesystem::path(output).has_parent_path())
            folders.insert(std::filesystem::path(output).parent_path());
    for (const std::filesystem::path& folder : folders) {
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        if (failed)
            return "cannot make the folder " + EscapeForMessage(folder.string()) + ": " +
                   failed.message();
    }
    return std::nullopt;
}

// The document as the start-up would load it; false when it does not exist.
bool LoadDocument(const DocumentName& d, ChartDocument& doc) {
    DocumentRunState run;
    ResetDocument(doc, run);
    DocumentFile file;
    if (!FileExists(file, d.file, *d.folder)) return false;
    ReadDocument(file, doc, /*strict=*/false);
    return true;
}

// A batch job draws charts of A to M only; the interactive program simply
// shows nothing for another letter, but a job would write an empty result.
std::optional<std::string> ChartTypeProblem(const ChartDocument& doc) {
    if (ChartTypeOf(doc)) return std::nullopt;
    const std::string_view letter = doc[slots::ChartTypeLetter];
    return "chart type " + (letter.empty() ? std::string("(none)") : EscapeForMessage(letter)) +
           " is not one of A to M";
}

// One worker's way through one document; an empty result when it is written.
class DocumentJob {
  public:
    DocumentJob(const BatchJob& job, Reporter& reporter) : job_(job), reporter_(reporter) {}

    // `fresh`: the output's name was not taken in the output folder when
    // the batch began.
    std::optional<std::string> Run(const DocumentName& d, const std::string& output,
                                   const std::string& prefix, bool fresh) {
        ChartSession& s = *session_;
        if (!LoadDocument(d, s.doc))
            return "cannot open " + EscapeForMessage(d.shown) + ": " +
                   WhyUnreadable(ResolveDocumentName(*d.folder, d.file));
        const OutputFormat& format = *job_.format;
        if (format.drawsChart) {
            if (const auto problem = ChartTypeProblem(s.doc)) return *problem;
            TranscriptUser user(reporter_, prefix);
            const bool print = format.asPrinted;
            const ChartOutcome outcome = DrawSessionChart(
                s, user, {print, print && IsLaserMode(job_.settings.printMode)}, format.fromPixels);
            if (outcome != ChartOutcome::Drawn) return "the chart cannot be drawn";
            user.WaitAnyKey();  // the key that closes the chart (or prints it)
        }
        std::string problem;
        const std::optional<std::vector<std::uint8_t>> bytes =
            format.write(s, job_.settings, output, problem);
        if (!bytes) return std::string(format.failure) + (problem.empty() ? "" : ": " + problem);
        std::string error;
        if (!Write(output, *bytes, fresh, &error)) return EscapeForMessage(error);
        return std::nullopt;
    }

  private:
    // A new file in the output folder is made relative to the folder this
    // worker keeps open; anything else is looked up by its path.
    bool Write(const std::string& output, std::span<const std::uint8_t> bytes, bool fresh,
               std::string* error) {
        if (fresh && folder_)
            return folder_->WriteNew(output.substr(job_.target.size()), bytes, error);
        return WriteOutputFile(output, bytes, error);
    }

    const BatchJob& job_;
    Reporter& reporter_;
    // Made once for all the documents this worker draws.
    std::unique_ptr<ChartSession> session_ = std::make_unique<ChartSession>();
    std::unique_ptr<OutputFolder> folder_ =
        job_.target.ends_with('/') ? std::make_unique<OutputFolder>(job_.target) : nullptr;
};

// How long a run goes before it shows its progress: a second, or what
// CHARVO_PROGRESS_AFTER_MS says (scripts and tests set it).
std::chrono::milliseconds ProgressAfter() {
    const char* text = std::getenv("CHARVO_PROGRESS_AFTER_MS");
    if (text == nullptr || *text == '\0') return std::chrono::seconds(1);
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0) return std::chrono::seconds(1);
    return std::chrono::milliseconds(ms);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "charvo: %s\n", message.c_str());
    return kBatchFailed;
}

}  // namespace

namespace {

constexpr const char* kOutOfMemory = "not enough memory to draw it";

// A batch's documents, where each goes and how each went.
struct BatchPlan {
    std::vector<std::string> given;  // as the command line names them
    std::vector<DocumentName> names;
    std::vector<std::string> outputs;
    std::vector<std::optional<std::string>> failures;
    std::vector<char> outOfMemory;  // a failure with no room to say it in `failures`
    std::vector<std::string> prefixes;
    std::vector<bool> runs;      // false: refused before any drawing
    std::vector<char> tried;     // each set by the one worker that took it
    std::vector<char> fresh;     // the name not taken in the output folder at the start
    std::string folderIdentity;  // the output folder's, as FileIdentity gives it

    std::size_t size() const { return names.size(); }
    // With one document its messages stand alone; with several each says whose.
    // Made before the workers start: telling a failure must not allocate.
    void MakePrefixes() {
        prefixes.reserve(given.size());
        for (const std::string& name : given)
            prefixes.push_back(size() == 1 ? std::string() : EscapeForMessage(name) + ": ");
    }
    const std::string& PrefixOf(std::size_t i) const { return prefixes[i]; }
    bool Failed(std::size_t i) const { return failures[i].has_value() || outOfMemory[i] != 0; }
    const char* FailureOf(std::size_t i) const {
        return outOfMemory[i] != 0 ? kOutOfMemory : failures[i]->c_str();
    }
    std::size_t Written() const {
        std::size_t written = 0;
        for (std::size_t i = 0; i < size(); ++i)
            written += tried[i] != 0 && runs[i] && !Failed(i) ? 1 : 0;
        return written;
    }
};

// An output folder, or a pattern's folders, made when not there yet, as
// mkdir -p would, before any drawing.
std::optional<std::string> MakeOutputFolders(const BatchJob& job,
                                             const std::vector<std::string>& outputs) {
    if (job.target.ends_with('/')) {
        std::error_code failed;
        std::filesystem::create_directories(job.target, failed);
        if (failed)
            return "cannot make the folder " + EscapeForMessage(job.target) + ": " +
                   failed.message();
    }
    if (job.target.find("%n") != std::string::npos) return MakePatternFolders(outputs);
    return std::nullopt;
}

BatchPlan PlanBatch(const BatchJob& job, const std::filesystem::path& folder) {
    BatchPlan plan;
    plan.given = job.documents;
    plan.names.reserve(job.documents.size());
    plan.outputs.reserve(job.documents.size());
    DocumentFolders folders{std::make_shared<const std::filesystem::path>(folder), {}, nullptr};
    for (const std::string& given : job.documents) {
        plan.names.push_back(NameOf(given, folders));
        plan.outputs.push_back(OutputFor(job.target, plan.names.back(), *job.format));
    }
    const std::size_t count = plan.size();
    plan.failures.resize(count);
    plan.outOfMemory.assign(count, 0);
    plan.MakePrefixes();
    plan.runs.assign(count, true);
    plan.tried.assign(count, 0);
    plan.fresh.assign(count, 0);
    return plan;
}

// Which outputs of a folder target have names not taken in it yet, from one
// reading of the folder: most often all of them, in a folder the run has
// just made. Nothing is found fresh when the folder cannot be read.
void FindFreshNames(const BatchJob& job, BatchPlan& plan) {
    if (!job.target.ends_with('/')) return;
    std::unordered_set<std::string> taken;
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(job.target, failed), end;
         !failed && entry != end; entry.increment(failed))
        taken.insert(entry->path().filename().string());
    struct stat folder {};
    if (failed || ::stat(job.target.c_str(), &folder) != 0) return;
    plan.folderIdentity = InodeIdentity(folder);
    for (std::size_t i = 0; i < plan.size(); ++i)
        plan.fresh[i] = taken.contains(plan.outputs[i].substr(job.target.size())) ? 0 : 1;
}

// Two documents that would write one file: the later ones are refused.
// After the folders are made, so that a new file's folder has its identity.
void RefuseClashes(BatchPlan& plan) {
    const std::size_t count = plan.size();
    std::set<std::string> taken;
    for (std::size_t i = 0; i < count; ++i) {
        // A fresh name is a new file of the output folder: known without
        // being looked up.
        const std::string identity =
            plan.fresh[i] != 0 ? plan.folderIdentity + "/" +
                                     std::filesystem::path(plan.outputs[i]).filename().string()
                               : FileIdentity(plan.outputs[i]);
        if (taken.insert(identity).second) continue;
        plan.failures[i] =
            "another document is written to " + EscapeForMessage(plan.outputs[i]) + " already";
        plan.runs[i] = false;
    }
}

// The documents drawn on up to `job.jobs` workers (every core for 0), each
// taking the next one not taken, until all are done or a signal stops them.
// Memory can run out under a limit (ulimit -v): the document or the worker
// fails, never the process.
void RunWorkers(const BatchJob& job, BatchPlan& plan, Reporter& reporter) {
    const std::size_t count = plan.size();
    // The cores are counted (a file read) only when there is more than
    // one document to share among them.
    const std::size_t wanted = job.jobs > 0 ? static_cast<std::size_t>(job.jobs)
                               : count > 1  ? std::max(1u, std::thread::hardware_concurrency())
                                            : 1;
    const std::size_t workers = std::min<std::size_t>(count, wanted);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        try {
            std::optional<DocumentJob> documentJob(std::in_place, job, reporter);
            bool cutShort = false;
            for (std::size_t i = next++; i < count && StopSignals::Caught() == 0; i = next++) {
                // A drawing that ran out of memory may have left its session
                // half changed: the next document starts on a new one (a
                // worker that cannot make one leaves its document untried).
                if (cutShort) {
                    documentJob.reset();
                    documentJob.emplace(job, reporter);
                    cutShort = false;
                }
                plan.tried[i] = 1;
                try {
                    if (plan.runs[i])
                        plan.failures[i] = documentJob->Run(plan.names[i], plan.outputs[i],
                                                            plan.PrefixOf(i), plan.fresh[i] != 0);
                } catch (const std::bad_alloc&) {
                    plan.outOfMemory[i] = 1;
                    cutShort = true;
                }
                if (plan.Failed(i)) reporter.Line(plan.PrefixOf(i).c_str(), plan.FailureOf(i));
                reporter.Done();
            }
        } catch (const std::bad_alloc&) {
            // This worker could not start; the others take its share.
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            // A process or memory limit: the workers there are (this thread
            // at the least) share the documents.
            break;
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
    // Documents no worker could take: every worker ran out of memory.
    for (std::size_t i = 0; i < count && StopSignals::Caught() == 0; ++i) {
        if (plan.tried[i] != 0) continue;
        plan.outOfMemory[i] = 1;
        reporter.Line(plan.PrefixOf(i).c_str(), kOutOfMemory);
    }
}

}  // namespace

int RunBatchJob(const BatchJob& job) {
    const std::optional<std::filesystem::path> here = CurrentFolder();
    if (!here) return Fail("the current folder cannot be read (was it removed?)");
    BatchPlan plan = PlanBatch(job, *here);
    if (const std::optional<std::string> failed = MakeOutputFolders(job, plan.outputs))
        return Fail(*failed);
    FindFreshNames(job, plan);
    RefuseClashes(plan);

    StopSignals stop;
    Reporter reporter(plan.size(), ProgressAfter());
    RunWorkers(job, plan, reporter);
    if (const int signal = StopSignals::Caught(); signal != 0) {
        reporter.Line("stopped by SIG" + std::string(sigabbrev_np(signal)) + ": " +
                      std::to_string(plan.Written()) + " of " + std::to_string(plan.size()) +
                      " documents written");
        reporter.Finish();
        stop.EndBy(signal);
    }
    reporter.Finish();
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (plan.Failed(i)) return kBatchFailed;
    return 0;
}

namespace {

// The file a new document NAME (or NAME.CVO) is written to: NAME.CVO when
// NAME is a name the Save dialog would take, with at most 8 characters
// before ".CVO" (a longer one would be cut and never listed); else empty,
// with the reason in `refused`.
std::string NewDocumentFile(const std::string& name, std::string& refused) {
    const std::string stem = HasDocumentExtension(name) ? name.substr(0, name.size() - 4) : name;
    const std::string shown = EscapeForMessage(name) + " is no document name";
    const bool ascii = std::all_of(stem.begin(), stem.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        refused = shown + ": only ASCII letters, digits and signs make one";
    else if (stem.size() > 8)
        refused = shown + ": at most 8 characters come before .CVO";
    else if (!IsValidDocumentName(stem + ".CVO"))
        refused = shown + " (the Save dialog refuses it)";
    return refused.empty() ? stem + ".CVO" : std::string();
}

}  // namespace

int RunCsvImport(const CsvImportJob& job) {
    const std::optional<std::filesystem::path> here = CurrentFolder();
    if (!here) return Fail("the current folder cannot be read (was it removed?)");
    std::string bytes;
    std::string reason;
    // A table of 60 items needs a few kilobytes: a file far larger is no
    // such table, and is not read whole into memory to find that out.
    constexpr std::size_t kLargestCsv = 8 * 1024 * 1024;
    if (!ReadInputFile(job.csvPath, bytes, reason, kLargestCsv))
        return Fail("cannot read " + EscapeForMessage(job.csvPath) + ": " + reason);

    std::string refused;
    const std::string file = NewDocumentFile(job.name, refused);
    if (file.empty()) return Fail(refused);
    const std::filesystem::path target = ResolveDocumentName(*here, file);
    auto doc = std::make_unique<ChartDocument>();
    DocumentRunState run;
    ResetDocument(*doc, run);
    DocumentFile existing;
    // An existing document keeps everything but its data table.
    if (FileExists(existing, file, *here) && !ReadDocument(existing, *doc, /*strict=*/true))
        return Fail("cannot read " + EscapeForMessage(target.filename().string()));
    existing.Close();

    const CsvImportReport report = ImportDataTable(bytes, *doc, job.decimal);
    const std::string where = EscapeForMessage(job.csvPath) + ": ";
    for (const std::string& note : report.notes)
        std::fprintf(stderr, "charvo: %s%s\n", where.c_str(), EscapeForMessage(note).c_str());
    if (report.moreNotes > 0)
        std::fprintf(stderr, "charvo: %sand %zu more characters written as \"?\"\n", where.c_str(),
                     report.moreNotes);
    if (!report.problems.empty()) {
        for (const std::string& problem : report.problems)
            std::fprintf(stderr, "charvo: %s%s\n", where.c_str(),
                         EscapeForMessage(problem).c_str());
        if (report.moreProblems > 0)
            std::fprintf(stderr, "charvo: %sand %zu more problems\n", where.c_str(),
                         report.moreProblems);
        return Fail(where + "nothing written");
    }
    if (WriteDocumentFile(target, *doc) != SaveResult::Saved)
        return Fail("cannot write " + EscapeForMessage(target.filename().string()));
    return 0;
}

}  // namespace charvo
