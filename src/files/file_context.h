// What the file dialogs and the directory browser work on: the screen, the
// document they save or replace, the file names, the one file handle they
// share and the folder documents are looked up in.
#pragma once

#include <filesystem>
#include <optional>

#include "document/chart_document.h"
#include "document/pstring.h"
#include "files/document_file.h"
#include "textui/text_ui.h"

namespace charvo {

// The document's file as it was read or last saved, so that a Save can
// tell when another program (another instance) changed it meanwhile.
struct ReadVersion {
    std::filesystem::path path;  // as the name was resolved then
    FileStamp stamp;
};

struct FileNames {
    PString<12> StartupFileName;  // the command line's name with ".CVO"
    PString<12> WorkFileName;     // the name a dialog is working on
    std::optional<ReadVersion> ReadFile;
};

struct FileContext : TextUi {
    ChartDocument& doc;
    DocumentRunState& run;  // CurrentFileName
    FileNames& files;
    DocumentFile& documentFile;
    const std::filesystem::path& directory;
};

}  // namespace charvo
