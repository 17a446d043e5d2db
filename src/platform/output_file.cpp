#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace charvo {

namespace {

enum class Kind { Replace, Stream, Refuse };

struct Destination {
    Kind kind = Kind::Refuse;
    std::string path;    // links followed
    std::string why;     // for a refusal
    bool exists = true;  // false: a name not taken yet
};

// One of the process's own descriptors: its number, written to as it is.
std::optional<int> OwnDescriptor(std::string_view path) {
    if (path == "-" || path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = path.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        return std::stoi(std::string(digits));
    }
    return std::nullopt;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
    std::filesystem::path p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

namespace {

Destination Resolve(const std::string& path) {
    const std::string resolved = FollowLinks(path);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0) {
        if (errno == ENOENT) return {Kind::Replace, resolved, "", false};
        return {Kind::Refuse, resolved, std::strerror(errno)};
    }
    if (S_ISREG(st.st_mode)) return {Kind::Replace, resolved, ""};
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return {Kind::Stream, resolved, ""};
    if (S_ISDIR(st.st_mode)) return {Kind::Refuse, resolved, "it is a folder"};
    return {Kind::Refuse, resolved, "it is neither a file nor a stream"};
}

// write() until everything is out; a short write is followed by another
// try, which then reports the reason (disk full, file size limit).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Puts the finished file in the target's place. Swapping the two names and
// then removing the old file is as atomic as a rename over it, but spares
// ext4 the write-out it forces when a rename replaces a file, which takes
// longer than drawing and encoding a chart together.
bool PutInPlace(const std::string& partial, const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        std::remove(partial.c_str());  // the old file, now under the partial name
        return true;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error != nullptr) *error = "cannot write " + path + ": " + why;
    return false;
}

// The unnamed file's descriptor linked under `name` in `folder`.
// linkat with AT_EMPTY_PATH wants a capability; the descriptor's name in
// /proc does the same for anyone.
bool LinkUnnamed(int fd, int folder, const char* name, bool* byDescriptor) {
    if (*byDescriptor) {
        if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
        *byDescriptor = false;
    }
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, unnamed.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0;
}

// A name not taken yet: the file is written unnamed in its folder
// (O_TMPFILE, `fd` here) and linked under the name only once complete, so
// nothing half-written is ever seen and a kill leaves nothing behind.
// Nothing when it cannot be linked (no /proc, the name taken meanwhile):
// the caller then goes the .part way. `name` is relative to `folder`.
std::optional<bool> FinishUnnamed(int fd, int folder, const char* name, const std::string& shown,
                                  std::span<const std::uint8_t> bytes, bool* byDescriptor,
                                  std::string* error) {
    if (!WriteAll(fd, bytes)) {
        const int failure = errno;
        ::close(fd);
        return Fail(error, shown, std::strerror(failure));
    }
    const bool linked = LinkUnnamed(fd, folder, name, byDescriptor);
    // close() can be the first to report a failed write-back; the name is
    // then taken back.
    if (::close(fd) != 0 && linked) {
        const int failure = errno;
        ::unlinkat(folder, name, 0);
        return Fail(error, shown, std::strerror(failure));
    }
    if (!linked) return std::nullopt;
    return true;
}

// As above for one file named by its path; nothing also where its file
// system has no O_TMPFILE.
std::optional<bool> CreateUnnamedFirst(const std::string& path, const std::string& shown,
                                       std::span<const std::uint8_t> bytes, std::string* error) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    bool byDescriptor = false;  // one file: straight the /proc way, no refused try first
    return FinishUnnamed(fd, AT_FDCWD, path.c_str(), shown, bytes, &byDescriptor, error);
}

// `path` is written, `shown` named in the message; `exists` says whether
// the name is taken already.
bool Replace(const std::string& path, const std::string& shown, std::span<const std::uint8_t> bytes,
             bool exists, std::string* error) {
    if (!exists) {
        if (const std::optional<bool> done = CreateUnnamedFirst(path, shown, bytes, error))
            return *done;
    }
    const std::string partial = path + "." + std::to_string(::getpid()) + ".part";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, shown, std::strerror(errno));
    bool ok = WriteAll(fd, bytes);
    int failure = ok ? 0 : errno;
    // close() can be the first to report a failed write-back.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && !PutInPlace(partial, path)) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(partial.c_str());
        return Fail(error, shown, std::strerror(failure));
    }
    return true;
}

bool Stream(int fd, const std::string& path, std::span<const std::uint8_t> bytes,
            std::string* error) {
    if (!WriteAll(fd, bytes)) return Fail(error, path, std::strerror(errno));
    return true;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error) {
    if (const std::optional<int> own = OwnDescriptor(path)) return Stream(*own, path, bytes, error);
    const Destination d = Resolve(path);
    switch (d.kind) {
        case Kind::Replace:
            return Replace(d.path, path, bytes, d.exists, error);
        case Kind::Stream: {
            const int fd = ::open(d.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) return Fail(error, path, std::strerror(errno));
            bool ok = Stream(fd, path, bytes, error);
            if (::close(fd) != 0 && ok) ok = Fail(error, path, std::strerror(errno));
            return ok;
        }
        case Kind::Refuse:
            break;
    }
    return Fail(error, path, d.why);
}

OutputFolder::OutputFolder(const std::string& path)
    : path_(path.ends_with('/') ? path : path + "/"),
      fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

OutputFolder::~OutputFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFolder::WriteNew(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::string* error) {
    const std::string path = path_ + name;
    const int fd = fd_ < 0 ? -1 : ::openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (const std::optional<bool> done =
                FinishUnnamed(fd, fd_, name.c_str(), path, bytes, &linkByDescriptor_, error))
            return *done;
    }
    return WriteOutputFile(path, bytes, error);
}

}  // namespace charvo
