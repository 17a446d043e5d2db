#include "files/document_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace charvo {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;  // the old end-of-file mark of text files

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A directory, device or pipe named like a document is not one: opening a
// pipe could wait for ever, and a directory "opens" but cannot be read.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Reads the open file in blocks so that skipping a long line costs little.
// The end of the data is the physical end, a Ctrl-Z, or (when the caller
// asks for it) a failed read.
class LineSource {
  public:
    explicit LineSource(std::FILE* file) : file_(file) {}

    // The next byte, or nothing once the data has ended.
    std::optional<char> Next() {
        if (!Fill()) return std::nullopt;
        const char c = buffer_[pos_];
        if (c == kCtrlZ) {
            ended_ = true;
            return std::nullopt;
        }
        ++pos_;
        return c;
    }
    // True when the next byte is `c`, which is then taken.
    bool TakeIf(char c) {
        if (!Fill() || buffer_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Passes over everything up to and including the next CR.
    void SkipPastCR() {
        while (Fill()) {
            const char* begin = buffer_.data() + pos_;
            const std::size_t count = size_ - pos_;
            const void* cr = std::memchr(begin, kCR, count);
            const void* eof = std::memchr(begin, kCtrlZ, count);
            if (eof != nullptr && (cr == nullptr || eof < cr)) {
                ended_ = true;
                return;
            }
            if (cr != nullptr) {
                pos_ += static_cast<std::size_t>(static_cast<const char*>(cr) - begin) + 1;
                return;
            }
            pos_ = size_;
        }
    }
    bool Ended() const { return ended_; }
    bool Failed() const { return failed_; }

  private:
    bool Fill() {
        if (ended_) return false;
        if (pos_ < size_) return true;
        pos_ = 0;
        size_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (size_ > 0) return true;
        // A failed read ends the data as well; strict callers learn of it
        // through Failed(), the others keep what was read so far.
        failed_ = std::ferror(file_) != 0;
        ended_ = true;
        return false;
    }

    std::FILE* file_;
    std::array<char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

// One line into one slot: its first characters up to the width, the rest of
// the line passed over.
template <typename Slot>
void ReadSlot(LineSource& source, Slot& slot, bool skipRest) {
    slot.Clear();
    bool sawCR = false;
    while (slot.size() < slot.capacity()) {
        const std::optional<char> c = source.Next();
        if (!c) return;
        if (*c == kCR) {
            sawCR = true;
            break;
        }
        slot.Append(*c);
    }
    if (!skipRest) return;
    if (!sawCR) source.SkipPastCR();
    if (!source.Ended()) source.TakeIf(kLF);
}

template <typename Table>
void ReadTable(LineSource& source, Table& table, bool lastTable) {
    const int count = static_cast<int>(Table::kCount);
    for (int i = 1; i <= count; ++i) {
        // Nothing after the last line matters, so it is not looked at.
        ReadSlot(source, table[i], !(lastTable && i == count));
    }
}

// write() until everything is out; a short write is followed by another
// try, which then reports the reason (disk full, file size limit).
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Whether `fd` is still the file at `path`.
bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A new temporary file next to `target`, hidden so that the directory
// browser never lists it; -1 when the folder takes no new file.
int CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temp) {
    const std::filesystem::path folder = target.parent_path();
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
    // A leftover of an earlier run may hold a name; the next one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / (stem + "-" + std::to_string(attempt) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fd;
        // The lock says a save is under way, to any process on the machine
        // (another PID namespace sees no process of our number); a sweep
        // may have taken the file between its making and the lock.
        if (::flock(fd, LOCK_EX) == 0 && SameFile(fd, temp)) return fd;
        ::close(fd);
    }
    return -1;
}

// The name CreateTemporaryFile gives: "." DOCUMENT "." PID "-" N ".tmp".
struct TemporaryName {
    std::string documentFile;
    long pid = 0;
};

std::optional<TemporaryName> ParseTemporaryName(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() < 2 + kSuffix.size() || name.front() != '.' ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    std::string_view rest = name.substr(1, name.size() - 1 - kSuffix.size());  // DOC.PID-N
    const std::size_t dash = rest.rfind('-');
    const std::size_t dot = rest.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view pid = rest.substr(dot + 1, dash - dot - 1);
    const std::string_view attempt = rest.substr(dash + 1);
    auto digits = [](std::string_view d) {
        return !d.empty() && d.size() < 10 &&
               d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(pid) || !digits(attempt)) return std::nullopt;
    return TemporaryName{std::string(rest.substr(0, dot)), std::stol(std::string(pid))};
}

// A save that left `path` has ended: no one holds the file's lock (locks
// end with their process). A file we may not open is judged by the
// number in its name, which must not name a running process.
bool SaverGone(const std::filesystem::path& path, long pid) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path);
    ::close(fd);
    return gone;
}

// Makes the rename itself last. The new file is in place already, so a
// failure here is not one of the save.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool HasDocumentExtension(std::string_view file) {
    return file.size() > 4 && SameIgnoringAsciiCase(file.substr(file.size() - 4), ".cvo");
}

bool DocumentFile::OpenForReading(const std::filesystem::path& path) {
    Close();
    if (!IsRegularFile(path)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

void DocumentFile::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

namespace {

FileStamp StampFrom(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> StampOf(const DocumentFile& file) {
    struct stat info {};
    if (!file.IsOpen() || ::fstat(::fileno(file.Handle()), &info) != 0) return std::nullopt;
    return StampFrom(info);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampFrom(info);
}

std::filesystem::path ResolveDocumentName(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / std::filesystem::path(name);
    if (IsRegularFile(exact)) return exact;

    // Only the last part of the name is matched loosely; a folder part
    // before it must be spelled as it is on disk.
    const std::filesystem::path folder = exact.parent_path();
    const std::string wanted = exact.filename().string();
    if (wanted.empty()) return exact;

    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return exact;
    std::optional<std::string> best;
    // Stepped with an error code: a directory that turns unreadable halfway
    // ends the search instead of throwing.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (!SameIgnoringAsciiCase(candidate, wanted)) continue;
        if (!IsRegularFile(it->path())) continue;
        // std::string orders by unsigned byte value, the name order wanted.
        if (!best || candidate < *best) best = std::move(candidate);
    }
    return best ? folder / *best : exact;
}

std::string WhyUnreadable(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? "there is no such file" : std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a file";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::strerror(errno);
    std::fclose(file);
    return "it could not be opened";  // it can now: it changed meanwhile
}

std::optional<std::filesystem::path> CurrentFolder() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return folder;
}

bool FileExists(DocumentFile& file, std::string_view name, const std::filesystem::path& dir) {
    // Whatever was open before is let go, so a false result never leaves a
    // stale file behind for the caller to read.
    file.Close();
    if (name.empty()) return false;
    // A name typed with an extended key holds a NUL; the system would read
    // the name only up to it and open some other file.
    if (name.find('\0') != std::string_view::npos) return false;
    return file.OpenForReading(ResolveDocumentName(dir, name));
}

bool ReadDocument(DocumentFile& file, ChartDocument& doc, bool strict) {
    if (!file.IsOpen()) return false;
    // A strict read that fails leaves the document as it was.
    ChartDocument read;
    LineSource source(file.Handle());
    ReadTable(source, read.Slot1, false);
    ReadTable(source, read.Slot2, false);
    ReadTable(source, read.Slot3, false);
    ReadTable(source, read.Slot9, false);
    ReadTable(source, read.Slot40, true);
    if (strict && source.Failed()) return false;
    doc = read;
    return true;
}

bool IsValidDocumentName(std::string_view name) {
    constexpr std::string_view kForbidden = " \"*+,/:;<=>?[\\]|";
    if (name.empty() || name.front() == '.') return false;
    if (std::count(name.begin(), name.end(), '.') > 1) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || kForbidden.find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::string DocumentText(const ChartDocument& doc) {
    std::string text;
    // At most every slot full: 170 + 2 * 200 + 3 * 72 + 9 * 429 + 40 * 14 bytes.
    text.reserve(2 * kStoreLines + 170 + 2 * 200 + 3 * 72 + 9 * 429 + 40 * 14);
    for (int k = 1; k <= kStoreLines; ++k) {
        text += StoreText(doc, k);
        text += "\r\n";
    }
    return text;
}

SaveResult WriteDocumentFile(const std::filesystem::path& target, const ChartDocument& doc) {
    std::filesystem::path destination = target;
    std::error_code ec;
    if (std::filesystem::is_symlink(destination, ec)) {
        destination = std::filesystem::weakly_canonical(destination, ec);
        if (ec) return SaveResult::NotOpened;
    }
    if (destination.parent_path().empty()) destination = std::filesystem::path(".") / destination;

    struct stat old {};
    const bool replacing = ::stat(destination.c_str(), &old) == 0;
    // A read-only document stays as it is, as it would where the format
    // comes from; rename alone would not stop at it, and root's access()
    // says yes to any file, so a file without a write bit counts as
    // read-only for everyone.
    if (replacing && (!S_ISREG(old.st_mode) || ::access(destination.c_str(), W_OK) != 0 ||
                      (old.st_mode & 0222) == 0))
        return SaveResult::NotOpened;

    RemoveStaleSaves(destination.parent_path(), destination.filename().string());
    std::filesystem::path temp;
    const int fd = CreateTemporaryFile(destination, temp);
    if (fd < 0) return SaveResult::NotOpened;
    bool ok = WriteAll(fd, DocumentText(doc));
    if (ok && replacing) {
        // The old file's owner where we may give it (root saving another's
        // document); otherwise the saver's, as for any new file.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
        ok = ::fchmod(fd, old.st_mode & 0777) == 0;
    }
    if (ok) ok = ::fsync(fd) == 0;
    // close() can be the first to report a failed write-back.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), destination.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return SaveResult::NotWritten;
    }
    SyncFolder(destination.parent_path());
    return SaveResult::Saved;
}

void RemoveStaleSaves(const std::filesystem::path& folder, std::string_view documentFile) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<TemporaryName> temp = ParseTemporaryName(name);
        if (!temp) continue;
        const bool ours = documentFile.empty() ? HasDocumentExtension(temp->documentFile)
                                               : temp->documentFile == documentFile;
        if (ours && SaverGone(it->path(), temp->pid)) ::unlink(it->path().c_str());
    }
}

}  // namespace charvo
