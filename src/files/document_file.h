// The .CVO document file: finding it on disk, reading its lines into the
// store and writing the store back. Names are matched without regard to
// case, as on the file system the format comes from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "document/chart_document.h"

namespace charvo {

// The one file handle the file dialogs share; at most one file is open on it.
class DocumentFile {
  public:
    DocumentFile() = default;
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;
    ~DocumentFile() { Close(); }

    bool OpenForReading(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    std::FILE* Handle() const { return file_; }

  private:
    std::FILE* file_ = nullptr;
};

// One version of a file: which file it is, its size and its time of change.
// Another program's save (a rename over it, or a write into it) changes it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the open file, or of the file at `path`; nothing when it
// cannot be looked at.
std::optional<FileStamp> StampOf(const DocumentFile& file);
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// The path on disk that a document name refers to in directory `dir`: the
// exact spelling when it exists, else the first entry in name order that
// matches without regard to case, else the name itself.
std::filesystem::path ResolveDocumentName(const std::filesystem::path& dir, std::string_view name);

// Why the document file at `path` cannot be read, in a few words ("it is a
// folder", "there is no such file", or the system's own words).
std::string WhyUnreadable(const std::filesystem::path& path);

// The folder the program was started in; nothing when it cannot be known
// (it was removed). Documents are then looked up nowhere: every search,
// open and save fails, as in a folder that cannot be read.
std::optional<std::filesystem::path> CurrentFolder();

// True when the name is not empty and names a file that opens for reading;
// the file is then left open on `file` for the caller.
bool FileExists(DocumentFile& file, std::string_view name, const std::filesystem::path& dir);

// Reads the 885 lines from the open file into the store. Strict reading
// reports a failure of the read itself by returning false and then leaves the
// document unchanged; the start-up load reads not strict and ignores such
// failures: the data ends there and the remaining slots become empty. False
// also when no file is open.
bool ReadDocument(DocumentFile& file, ChartDocument& doc, bool strict);

// A document name as the format's home system allowed it: not empty, not
// starting with a dot, at most one dot, and no blank, control character or
// any of " * + , / : ; < = > ? [ \ ] |. Such a name has no folder part, so it
// always stays inside the directory it is looked up in.
bool IsValidDocumentName(std::string_view name);

// Whether a file name ends in ".CVO", in any case, after at least one more
// character.
bool HasDocumentExtension(std::string_view file);

// The save file's bytes: the 885 slots in store order, each followed by CR LF;
// no header and no end-of-file byte.
std::string DocumentText(const ChartDocument& doc);

// Writes the document to `target` so that no failure can harm what is there:
// a temporary file in the same folder is written, flushed to disk and then
// renamed over the target. An existing target keeps its permission bits; a
// link is followed, so the file it points to is replaced and the link stays.
// On any failure the temporary file is removed and the target is as it was.
enum class SaveResult {
    Saved,
    // Nothing could be opened for writing: an existing target that is not a
    // regular file or may not be written, or a folder that takes no file.
    NotOpened,
    // The writing itself failed: a full disk, a file size limit.
    NotWritten,
};
SaveResult WriteDocumentFile(const std::filesystem::path& target, const ChartDocument& doc);

// Removes what saves killed half-way left in `folder`: the temporary files
// of the document file `documentFile`, or of every document when it is
// empty, that no save holds locked any more.
void RemoveStaleSaves(const std::filesystem::path& folder, std::string_view documentFile = {});

}  // namespace charvo
