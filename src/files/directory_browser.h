// Files, Directory: the documents of the program's directory, three names to
// a line, with a moving highlight, two sorts, delete with a confirmation, a
// help window, and Get of the highlighted file.
#pragma once

#include <array>
#include <filesystem>

#include "document/pstring.h"

namespace charvo {

struct FileContext;

constexpr int kMaxListEntries = 300;

// FileList[1..ListCount]; index 0 is unused. Once listed, every entry has
// its 12-character form: base name blank-filled to 8, the dot, extension.
using FileTable = std::array<PString<12>, kMaxListEntries + 1>;

struct FileListing {
    FileTable FileList{};
    int ListCount = 0;
    int HighlightIndex = 1;
    int slot = 0;  // column slot of the highlight, 0..2
    int row = 6;   // screen row of the highlight, 6..14
    PString<64> SelectedName;
};

enum class SearchResult { Found, NoneFound, Unreadable };

// The directory search: regular files (links to them included) whose names
// end in ".cvo" in any case and are document names with a base name of at
// most 8 characters (so hidden files are left out), in name order, at most
// kMaxListEntries. Fills FileList and ListCount with the names as they are.
SearchResult SearchDocuments(const std::filesystem::path& dir, FileListing& list);

// Brings every entry to its 12-character form.
void FormatEntries(FileListing& list);

// Ascending by the 12 characters, byte by byte.
void SortByName(FileListing& list);
// Ascending by extension first, then by base name.
void SortByExtension(FileListing& list);
// Sorts table[low..high]: median-of-three quicksort, bubble sort below 6.
void ListSort(FileTable& table, int low, int high);

// Runs inside the directory window: true when a file was chosen, its name
// (without blanks) then in SelectedName.
bool DirectoryBrowser(FileContext p, FileListing& list);

// Files menu item 3. When a file was chosen LastKey holds the Get dialog's
// result ('Y' when it was loaded); otherwise LastKey is left as it was.
void DirectoryCommand(FileContext p);

}  // namespace charvo
