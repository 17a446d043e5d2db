#include "files/document_file.h"

#include <array>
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

}  // namespace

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

std::filesystem::path ResolveDocumentName(const std::filesystem::path& dir, std::string_view name) {
    const std::filesystem::path exact = dir / std::filesystem::path(name);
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

}  // namespace charvo
