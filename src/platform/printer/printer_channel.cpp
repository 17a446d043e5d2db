#include "platform/printer/printer_channel.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace charvo {

namespace {

constexpr const char* kShell = "/bin/sh";

// Holds SIGPIPE back while a job is written, so that a reader that went away
// shows up as EPIPE instead of ending the program. A SIGPIPE raised by our
// own write is taken off the pending set before the old mask returns; one
// that was pending before is left for its owner.
class SigpipeGuard {
  public:
    SigpipeGuard() {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &old_);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeGuard() {
        if (!pendingBefore_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec zero{0, 0};
                while (sigtimedwait(&pipeOnly_, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t pipeOnly_;
    sigset_t old_;
    bool pendingBefore_ = false;
};

// Writes all of `bytes`; false on the first error.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    SigpipeGuard guard;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Opening without blocking matters for a FIFO without a reader, which would
// otherwise wait for one forever; writing blocks as usual afterwards, at the
// printer's pace.
int OpenForAppend(const std::filesystem::path& path, int extraFlags) {
    int fd;
    do {
        fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | extraFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsWritableDirectory(const std::filesystem::path& dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::unique_ptr<PrinterChannel> MakePrinterChannel(std::string_view target,
                                                   const std::filesystem::path& base) {
    if (!target.empty() && target.front() == '|')
        return std::make_unique<CommandPrinterChannel>(std::string(target.substr(1)));
    std::filesystem::path path(target);
    if (path.is_relative()) path = base / path;
    return std::make_unique<PathPrinterChannel>(std::move(path));
}

// --- a path ---

PathPrinterChannel::~PathPrinterChannel() {
    CloseFd(fd_);
}

bool PathPrinterChannel::Ready() {
    const int fd = OpenForAppend(path_, 0);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != ENOENT || path_.empty()) return false;
    const std::filesystem::path dir = path_.has_parent_path() ? path_.parent_path() : ".";
    return IsWritableDirectory(dir);
}

bool PathPrinterChannel::BeginJob() {
    CloseFd(fd_);
    fd_ = OpenForAppend(path_, O_CREAT);
    failed_ = fd_ < 0;
    jobStart_ = -1;
    if (!failed_) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) failed_ = true;
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) jobStart_ = st.st_size;
    }
    return !failed_;
}

bool PathPrinterChannel::Write(std::span<const std::uint8_t> bytes) {
    if (failed_ || fd_ < 0) return false;
    if (!WriteAll(fd_, bytes)) failed_ = true;
    return !failed_;
}

bool PathPrinterChannel::EndJob() {
    // A job that did not go out whole is taken back out of a printer file,
    // so the file holds whole jobs only; a device keeps what it was sent.
    if (failed_ && fd_ >= 0 && jobStart_ >= 0) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, jobStart_);
    }
    if (fd_ >= 0 && ::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

// --- a command ---

CommandPrinterChannel::~CommandPrinterChannel() {
    if (fd_ >= 0 || pid_ > 0) EndJob();
}

bool CommandPrinterChannel::Ready() {
    return command_.find_first_not_of(" \t") != std::string::npos && ::access(kShell, X_OK) == 0;
}

bool CommandPrinterChannel::BeginJob() {
    if (fd_ >= 0 || pid_ > 0) EndJob();
    failed_ = true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The job arrives on standard input; output would draw over the screen.
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The command starts with no signal held back and a broken pipe and an
    // exceeded file size fatal again, as any command expects, whatever this
    // program does with them.
    sigset_t none;
    sigemptyset(&none);
    sigset_t ignoredHere;
    sigemptyset(&ignoredHere);
    sigaddset(&ignoredHere, SIGPIPE);
    sigaddset(&ignoredHere, SIGXFSZ);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &ignoredHere);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, command_.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, kShell, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[0]);
    if (rc != 0) {
        ::close(ends[1]);
        return false;
    }
    pid_ = pid;
    fd_ = ends[1];
    failed_ = false;
    return true;
}

bool CommandPrinterChannel::Write(std::span<const std::uint8_t> bytes) {
    if (failed_ || fd_ < 0) return false;
    if (!WriteAll(fd_, bytes)) failed_ = true;
    return !failed_;
}

bool CommandPrinterChannel::EndJob() {
    CloseFd(fd_);
    bool ok = !failed_;
    if (pid_ > 0) {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, 0);
        } while (r < 0 && errno == EINTR);
        if (r != pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    pid_ = -1;
    failed_ = false;
    return ok;
}

}  // namespace charvo
