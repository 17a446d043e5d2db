// The .CVO document file: finding it on disk and reading its lines into the
// store. Names are matched without regard to case, as on the file system the
// format comes from.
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

}  // namespace charvo
