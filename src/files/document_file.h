// The .CVO document file: finding it on disk, reading its lines into the
// store and writing the store back. Names are matched without regard to
// case, as on the file system the format comes from.
#pragma once

#include <cstdio>
#include <filesystem>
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

// The path on disk that a document name refers to in directory `dir`: the
// exact spelling when it exists, else the first entry in name order that
// matches without regard to case, else the name itself.
std::filesystem::path ResolveDocumentName(const std::filesystem::path& dir, std::string_view name);

// True when the name is not empty and names a file that opens for reading;
// the file is then left open on `file` for the caller.
bool FileExists(DocumentFile& file, std::string_view name,
                const std::filesystem::path& dir = std::filesystem::current_path());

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

// The save file's bytes: the 885 slots in store order, each followed by CR LF;
// no header and no end-of-file byte.
std::string DocumentText(const ChartDocument& doc);

// Writes the document to `target` so that no failure can harm what is there:
// a temporary file in the same folder is written, flushed to disk and then
// renamed over the target. An existing target keeps its permission bits; a
// link is followed, so the file it points to is replaced and the link stays.
// False on any failure, with the temporary file removed and the target as it
// was; an existing target that is not a regular file, or that may not be
// written, is refused before anything is created.
bool WriteDocumentFile(const std::filesystem::path& target, const ChartDocument& doc);

}  // namespace charvo
