/*
 * Lists a folder's documents in three columns and lets the user highlight, sort, delete or choose
 * one. SearchDocuments fills a table, numbered from 1, with bare names; FormatEntries pads them to
 * twelve characters, and sorting and drawing work on that form until WithoutBlanks turns an entry
 * back into a file name. HighlightIndex, slot and row together describe one position, so a step
 * that changes one must keep the others in agreement. Mouse presses are turned into the same keys
 * the keyboard sends. DirectoryCommand opens the window, runs the browser and passes a chosen name
 * on to GetDialog.
 */
#include "files/directory_browser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/document_file.h"
#include "files/file_context.h"
#include "files/file_dialogs.h"
#include "textui/console.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr std::uint8_t kWindowAttr = AttrOf(TextRole::Directory);  // the entries too
constexpr std::uint8_t kFrameAttr = AttrOf(TextRole::DirectoryFrame);
constexpr std::uint8_t kHighlightAttr = AttrOf(TextRole::DirectoryHighlight);
constexpr int kFirstRow = 6;
constexpr int kLastRow = 14;
constexpr int kSlotColumns[3] = {13, 30, 47};
// From the top row a page takes the highlight to the bottom row without scrolling: 6 + 8 = 14.
constexpr int kPageLines = 8;
constexpr int kEntryLength = 12;
constexpr int kDotPosition = 8;  // 0-based: the dot is the ninth character
// The title " DIRECTORY <folder> " must end before the frame's top-right
// corner at column 65; it starts at column 12.
constexpr std::size_t kTitleFolderLength = 41;
constexpr std::string_view kPattern = "*.cvo";

// Letter case is ignored, so a name ending in .CVO counts too. The length is tested first, because
// the unsigned subtractions would wrap on a shorter name.
bool EndsInCvo(std::string_view name) {
    if (name.size() < 4 || name[name.size() - 4] != '.') return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = name[name.size() - 3 + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != "cvo"[i]) return false;
    }
    return true;
}

// Only names that fit the 12-character list and the name field are listed,
// so every entry can be got and deleted under the name it shows.
bool IsListedName(std::string_view name) {
    // EndsInCvo has to come first: it guarantees four characters, so that size() - 4 cannot wrap.
    // What is left is the part before the extension, at most eight characters.
    return EndsInCvo(name) && name.size() - 4 <= kDotPosition && IsValidDocumentName(name);
}

// Undoes the padding of FormatEntries: AB, six blanks and .cvo become AB.cvo again.
std::string WithoutBlanks(std::string_view entry) {
    std::string name;
    for (const char c : entry)
        if (c != ' ') name += c;
    return name;
}

// The comparison goes by character code, so capitals come before small letters: Z sorts ahead of
// a.
bool Less(const PString<12>& a, const PString<12>& b) {
    return a.view() < b.view();
}

// Characters 10..12 then 1..9, and back.
PString<12> ExtensionFirst(const PString<12>& entry) {
    // Depends on the fixed layout from FormatEntries, where the extension starts at index 9: "AB
    // .cvo" becomes "cvoAB      .". The resize keeps substr(9, 3) from throwing on a shorter
    // entry.
    std::string e = entry.str();
    e.resize(kEntryLength, ' ');
    return PString<12>(e.substr(9, 3) + e.substr(0, 9));
}
PString<12> ExtensionLast(const PString<12>& entry) {
    std::string e = entry.str();
    e.resize(kEntryLength, ' ');
    return PString<12>(e.substr(3, 9) + e.substr(0, 3));
}

// --- Drawing -----------------------------------------------------------

void DrawEntry(FileContext p, const FileListing& list, int index, int slot, int row,
               std::uint8_t attr) {
    // Callers draw rows of three although the last row may hold fewer entries; the numbers past
    // ListCount are dropped here.
    if (index < 1 || index > list.ListCount) return;
    WriteAt(p.console.screen, list.FileList[index].view(), kSlotColumns[slot], row, attr);
}

void DrawLine(FileContext p, const FileListing& list, int first, int row) {
    for (int slot = 0; slot < 3; ++slot)
        DrawEntry(p, list, first + slot, slot, row, kWindowAttr);
}

// Takes its place from the three position fields, so the plain repaint must come before they
// change and the highlighted one after.
void DrawHighlight(FileContext p, const FileListing& list, std::uint8_t attr) {
    DrawEntry(p, list, list.HighlightIndex, list.slot, list.row, attr);
}

// The list from the top with entry 1 highlighted.
void DrawList(FileContext p, FileListing& list) {
    ConsoleClearWindow(p.console);
    // Nine rows of three show up to 27 entries. Entry 5 goes to slot 4 % 3 = 1 and row 6 + 4 / 3 =
    // 7.
    const int shown = std::min(list.ListCount, 3 * (kLastRow - kFirstRow + 1));
    for (int k = 1; k <= shown; ++k)
        DrawEntry(p, list, k, (k - 1) % 3, kFirstRow + (k - 1) / 3, kWindowAttr);
    list.HighlightIndex = 1;
    list.slot = 0;
    list.row = kFirstRow;
    DrawHighlight(p, list, kHighlightAttr);
}

// The window's lines move up one; a blank line enters at the bottom.
void ScrollLinesUp(FileContext p) {
    ConsoleGoto(p.console, 1, 1);
    ConsoleDeleteLine(p.console);
}

// The window's lines move down one; a blank line enters at the top.
void ScrollLinesDown(FileContext p) {
    ConsoleGoto(p.console, 1, 1);
    ConsoleInsertLine(p.console);
}

// --- Moving the highlight ------------------------------------------------

void StepUp(FileContext p, FileListing& list) {
    // Entries 1 to 3 are the first row of the list, with nothing above them.
    if (list.HighlightIndex <= 3) return;
    const int rowStart = list.HighlightIndex - list.slot;
    if (list.row != kFirstRow) {
        --list.row;
    } else {
        ScrollLinesDown(p);
        // rowStart is the entry in slot 0 of the highlighted row, so the row that scrolls in
        // begins three entries earlier.
        DrawLine(p, list, rowStart - 3, kFirstRow);
    }
    list.HighlightIndex -= 3;
}

void StepDown(FileContext p, FileListing& list) {
    const int rowStart = list.HighlightIndex - list.slot;
    // Nothing moves when the highlighted row is the last. If there is a row below but it is too
    // short to reach this slot, entryBelow is false and the highlight stays on its entry.
    if (rowStart + 3 > list.ListCount) return;
    const bool entryBelow = list.HighlightIndex + 3 <= list.ListCount;
    if (list.row < kLastRow) {
        if (entryBelow) {
            ++list.row;
            list.HighlightIndex += 3;
        }
        return;
    }
    // On the bottom row the list scrolls even when no entry lies directly below, so that a short
    // last row comes into view. With 29 entries and the highlight on 27, entries 28 and 29 appear
    // on row 14 and entry 27 is then on row 13.
    ScrollLinesUp(p);
    DrawLine(p, list, rowStart + 3, kLastRow);
    if (entryBelow) {
        list.HighlightIndex += 3;
    } else {
        --list.row;  // the entry itself moved up with the lines
    }
}

void StepRight(FileContext p, FileListing& list) {
    if (list.HighlightIndex >= list.ListCount) return;
    if (list.slot < 2) {
        ++list.slot;
    } else {
        // From the third slot the highlight goes on to the first slot of the next row. That row
        // has at least one entry, since the last entry was turned away at the top.
        if (list.row == kLastRow) {
            ScrollLinesUp(p);
            DrawLine(p, list, list.HighlightIndex + 1, kLastRow);
        } else {
            ++list.row;
        }
        list.slot = 0;
    }
    ++list.HighlightIndex;
}

void StepLeft(FileContext p, FileListing& list) {
    if (list.slot > 0) {
        --list.slot;
    } else if (list.HighlightIndex > 1) {
        if (list.row == kFirstRow) {
            ScrollLinesDown(p);
            // In slot 0 the highlighted entry is the start of its own row, so the row above begins
            // three before it. The index itself drops by one at the end, which lands on that row's
            // slot 2.
            DrawLine(p, list, list.HighlightIndex - 3, kFirstRow);
        } else {
            --list.row;
        }
        list.slot = 2;
    } else {
        return;
    }
    --list.HighlightIndex;
}

// Every move, even one that cannot be made, redraws the highlight.
void Move(FileContext p, FileListing& list, void (*step)(FileContext, FileListing&),
          int times = 1) {
    for (int i = 0; i < times; ++i) {
        // The old place is repainted plain before the step, or a scroll would carry the
        // highlighted entry along as it is. A page is made of single steps, each with its own end
        // checks, so near an end it stops there.
        DrawHighlight(p, list, kWindowAttr);
        step(p, list);
        DrawHighlight(p, list, kHighlightAttr);
    }
}

// --- Messages, help and delete ---------------------------------------------

void WaitForEsc(Console& con) {
    for (;;) {
        const KeyEvent key = ReadKeyEvent(con);
        if (!key.extended && key.code == Key::Esc) return;
    }
}

void ShowNothingToList(FileContext p, std::string_view message) {
    Console& con = p.console;
    ConsoleWrite(con, message);
    for (int i = 0; i < 3; ++i)
        ConsoleWriteLine(con);
    ConsoleWrite(con, "         Press ESC ...");
    WaitForEsc(con);
}

void ShowDirectoryHelp(FileContext p) {
    Console& con = p.console;
    OpenFrame(con, p.windows,
              {.rect = {18, 7, 57, 13},
               .attr = AttrOf(TextRole::DirectoryHelp),
               .frameAttr = AttrOf(TextRole::DirectoryHelpFrame),
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = "Directory Help"});
    ConsoleWrite(con, " Use \x1B/\x1A/\x18/\x19/PgUp/PgDn to HiLit file.");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " F - sort directory by FileName.");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " E - sort directory by Extension.");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " G (or ENTER) -  \"GET\" HiLited file.");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " D - Delete HiLited file.");
    WriteAt(con.screen, " Hit any key to return to Directory.", 20, 13,
            AttrOf(TextRole::DirectoryHelpFrame));
    WaitAnyKey(con);
    CloseFrame(con, p.windows);
}

// The outcome after the question; a text too long for the rest of the
// line replaces the question line, so that nothing wraps.
void WriteOutcome(Console& con, const std::string& text) {
    const int width = con.window.x2 - con.window.x1 + 1;
    // The last column is kept free: from column 24 of a 46-column line, 22 characters fit and 23
    // do not. The blanks stop at width - 1 for the same reason, so that clearing the line does not
    // itself wrap.
    if (ConsoleWhereX(con) + static_cast<int>(text.size()) > width) {
        ConsoleGoto(con, 1, ConsoleWhereY(con));
        ConsoleWrite(con, std::string(static_cast<std::size_t>(width - 1), ' '));
        ConsoleGoto(con, 1, ConsoleWhereY(con));
    }
    ConsoleWrite(con, text);
}

// The outcome stays on the screen for a second. A pause shows nothing by
// itself on a display that is only updated when asked to, so it is shown first.
void PauseToShow(Console& con) {
    ConsolePresent(con);
    ConsoleDelay(con, 1000);
}

// Moves the later entries down by one, then clears the place left over at the end. index must lie
// between 1 and ListCount.
void RemoveEntry(FileListing& list, int index) {
    for (int k = index; k < list.ListCount; ++k)
        list.FileList[k] = list.FileList[k + 1];
    list.FileList[list.ListCount].Clear();
    --list.ListCount;
}

void DeleteHighlighted(FileContext p, FileListing& list) {
    Console& con = p.console;
    const std::string name = WithoutBlanks(list.FileList[list.HighlightIndex].view());
    list.SelectedName = name;
    // When FileExists says no, the command ends without a message and the entry stays in the list.
    if (!FileExists(p.documentFile, name, p.directory)) return;
    p.documentFile.Close();
    // The cursor is shown for the question; the HideCursor at the end serves both answers.
    ShowCursor(con);

    OpenFrame(con, p.windows,
              {.rect = {14, 8, 61, 12},
               .attr = AttrOf(TextRole::DeleteQuestion),
               .frameAttr = AttrOf(TextRole::DeleteFrame),
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = "FILE DELETE!"});
    ConsoleWrite(con, "You are about to delete the following file:");
    ConsoleWriteLine(con);
    ConsoleWrite(con, "\"" + name + "\"");
    ConsoleWriteLine(con);
    ConsoleWrite(con, "Are you sure? (Y/N) => ");
    const KeyEvent key = ReadKeyEvent(con);
    // Y in either case deletes; other keys, extended ones included, keep the file.
    const bool confirmed = !key.extended && (key.code == 'Y' || key.code == 'y');
    if (confirmed) {
        std::error_code ec;
        // remove returns false without an error when the file is already gone, so both results are
        // tested. A failed deletion leaves the entry in the list.
        const bool deleted =
            std::filesystem::remove(ResolveDocumentName(p.directory, name), ec) && !ec;
        WriteOutcome(con, name + (deleted ? " - DELETED" : " - NOT DELETED"));
        PauseToShow(con);
        // The entry is taken out while HighlightIndex still points to it, as DrawList sets the
        // highlight back to 1. DrawList clears the current window, so it has to wait until the
        // question's frame is closed.
        if (deleted) RemoveEntry(list, list.HighlightIndex);
        CloseFrame(con, p.windows);
        if (deleted) DrawList(p, list);
    } else {
        WriteOutcome(con, name + " - KEPT");
        PauseToShow(con);
        CloseFrame(con, p.windows);
    }
    HideCursor(con);
}

void ExtendedKey(FileContext p, FileListing& list, std::uint8_t scan) {
    switch (scan) {
        case Scan::Up:
            Move(p, list, StepUp);
            break;
        case Scan::Down:
            Move(p, list, StepDown);
            break;
        case Scan::Right:
            Move(p, list, StepRight);
            break;
        case Scan::Left:
            Move(p, list, StepLeft);
            break;
        case Scan::PgUp:
            Move(p, list, StepUp, kPageLines);
            break;
        case Scan::PgDn:
            Move(p, list, StepDown, kPageLines);
            break;
        case Scan::F1:
            ShowDirectoryHelp(p);
            break;
        default:
            break;
    }
}

// A press on an entry walks the highlight there (a double click chooses it
// too); the wheel moves it up and down. Rows above the last are full, so the
// highlight changes its slot on a full row: before going down, after going up.
void EntryClickKeys(const FileListing& list, const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    if (mouse.action != MouseAction::Press) {
        WheelKeys(mouse, keys);
        return;
    }
    if (mouse.row < kFirstRow || mouse.row > kLastRow) return;
    int slot = 0;
    // A press in the gap between two columns, such as column 26, matches no slot and ends the
    // search at 3.
    while (slot < 3 &&
           (mouse.column < kSlotColumns[slot] || mouse.column >= kSlotColumns[slot] + kEntryLength))
        ++slot;
    if (slot == 3) return;
    const int rows = mouse.row - list.row;
    // A row is three entries. With the highlight on entry 1 at row 6, a press on slot 1 of row 8
    // gives 1 + 3 * 2 + 1 - 0 = 8.
    const int index = list.HighlightIndex + 3 * rows + slot - list.slot;
    if (index < 1 || index > list.ListCount) return;
    // With seven entries and the highlight on 3, a press on 7 sends Left twice, to entry 1, then
    // Down twice, to 4 and 7. Going down first would stop at 6, because there is no entry 9.
    if (rows > 0) StepKeys(keys, slot - list.slot, Scan::Left, Scan::Right);
    StepKeys(keys, rows, Scan::Up, Scan::Down);
    if (rows <= 0) StepKeys(keys, slot - list.slot, Scan::Left, Scan::Right);
    if (mouse.clicks >= 2) keys.push_back(KeyEvent{false, Key::Enter});
}

}  // namespace

// On Found the table holds bare names from index 1, still to be padded by FormatEntries. It is
// cleared first and filled last, so after either other result the list is empty.
SearchResult SearchDocuments(const std::filesystem::path& dir, FileListing& list) {
    for (auto& entry : list.FileList)
        entry.Clear();
    list.ListCount = 0;

    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return SearchResult::Unreadable;
    std::vector<std::string> names;
    // Stepped with an error code: a directory that fails halfway is reported,
    // not thrown.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!IsListedName(name)) continue;
        std::error_code statEc;
        // An entry that is no regular file, or whose type cannot be found out, is skipped and the
        // search goes on.
        if (!it->is_regular_file(statEc)) continue;
        names.push_back(std::move(name));
    }
    if (ec) return SearchResult::Unreadable;
    if (names.empty()) return SearchResult::NoneFound;

    // The order of a Linux directory means nothing; name order makes the
    // listing, and which names fit when there are too many, predictable.
    std::sort(names.begin(), names.end());
    list.ListCount = static_cast<int>(std::min<std::size_t>(names.size(), kMaxListEntries));
    for (int k = 1; k <= list.ListCount; ++k)
        list.FileList[k] = names[static_cast<std::size_t>(k - 1)];
    return SearchResult::Found;
}

// AB.cvo has its dot at index 2, so six blanks go in before it and the dot lands at index 8,
// making twelve characters. This must run before SortByExtension, which cuts the entries at that
// fixed place.
void FormatEntries(FileListing& list) {
    for (int k = 1; k <= list.ListCount; ++k) {
        std::string entry = list.FileList[k].str();
        const std::size_t dot = entry.find('.');
        if (dot != std::string::npos && dot < kDotPosition)
            entry.insert(dot, kDotPosition - dot, ' ');
        if (entry.size() < kEntryLength) entry.resize(kEntryLength, ' ');
        list.FileList[k] = entry;
    }
}

// Sorts table[low] to table[high], both included, in place. Up to six entries are sorted by
// exchanging neighbours until a pass makes no swap; this also ends the recursion on empty ranges,
// where high is below low. Longer ranges are split around a pivot.
void ListSort(FileTable& table, int low, int high) {
    if (high - low < 6) {
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = low; i < high; ++i) {
                if (Less(table[i + 1], table[i])) {
                    std::swap(table[i], table[i + 1]);
                    swapped = true;
                }
            }
        }
        return;
    }

    const int middle = (low + high) / 2;
    // The median of the first, middle and last entries is moved to low to serve as pivot, so a
    // list already in order is split near its middle. If the median already stands at low, neither
    // swap is made.
    std::array<PString<12>, 3> three = {table[low], table[high], table[middle]};
    std::sort(three.begin(), three.end(), Less);
    if (three[1] == table[middle]) {
        std::swap(table[low], table[middle]);
    } else if (three[1] == table[high]) {
        std::swap(table[low], table[high]);
    }

    // The pivot travels: each side moves it to the first entry that belongs
    // on the other side of it.
    const PString<12> pivot = table[low];
    int p = low;
    int i = low;
    int j = high;
    bool rightSide = true;
    // The pivot stands at p throughout; entries right of j are not less than it, and entries left
    // of i are not greater. Scanning starts from the right because the pivot starts at low. Each
    // swap puts a misplaced entry at p and leaves the pivot where that entry was, so the next scan
    // comes from the other side.
    while (j > i) {
        if (rightSide) {
            while (!Less(table[j], pivot) && j > p)
                --j;
            if (j > p) {
                std::swap(table[j], table[p]);
                p = j;
            }
        } else {
            while (!Less(pivot, table[i]) && i < p)
                ++i;
            if (i < p) {
                std::swap(table[i], table[p]);
                p = i;
            }
        }
        rightSide = !rightSide;
    }
    // The pivot has reached its final place and is left out of both parts, so each call gets a
    // shorter range.
    ListSort(table, low, p - 1);
    ListSort(table, p + 1, high);
}

void SortByName(FileListing& list) {
    FileTable work = list.FileList;
    ListSort(work, 1, list.ListCount);
    list.FileList = work;
}

void SortByExtension(FileListing& list) {
    FileTable work = list.FileList;
    // With the extension in front it decides first, and the name decides between equal extensions.
    // Since the listing takes .cvo in either letter case, entries ending in CVO come before those
    // ending in cvo.
    for (int k = 1; k <= list.ListCount; ++k)
        work[k] = ExtensionFirst(work[k]);
    ListSort(work, 1, list.ListCount);
    for (int k = 1; k <= list.ListCount; ++k)
        work[k] = ExtensionLast(work[k]);
    list.FileList = work;
}

bool DirectoryBrowser(FileContext p, FileListing& list) {
    Console& con = p.console;
    // Starts from an empty list with no earlier choice in it. DeleteHighlighted writes
    // SelectedName as well, so a caller must go by the return value before using that name.
    list = FileListing{};
    // Row 15 is the bottom border of the frame that DirectoryCommand opens, so that frame must be
    // on the screen before this text is written.
    WriteAt(
        con.screen,
        " \x1B/\x1A/\x18/\x19/PgUp/PgDn \xCD\xCD\xCD\xCD F1 for Help \xCD\xCD\xCD\xCD ESC to Exit ",
        11, 15, kFrameAttr);

    switch (SearchDocuments(p.directory, list)) {
        case SearchResult::Unreadable:
            ShowNothingToList(p, "This directory could not be read!");
            return false;
        case SearchResult::NoneFound:
            ShowNothingToList(p, "File '" + std::string(kPattern) + "' not found.");
            return false;
        case SearchResult::Found:
            break;
    }
    HideCursor(con);
    FormatEntries(list);
    DrawList(p, list);

    // Set up after DrawList, because turning a press into keys needs a valid highlight, slot and
    // row. The handler refers to list itself and so sees each later move.
    const ClickScope clicks(con, [&list](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
        EntryClickKeys(list, mouse, keys);
    });
    for (;;) {
        const KeyEvent key = ReadKeyEvent(con);
        if (key.extended) {
            ExtendedKey(p, list, key.code);
        } else {
            switch (key.code) {
                case 'F':
                case 'f':
                    SortByName(list);
                    DrawList(p, list);
                    break;
                case 'E':
                case 'e':
                    SortByExtension(list);
                    DrawList(p, list);
                    break;
                case 'G':
                case 'g':
                case Key::Enter:
                    list.SelectedName = WithoutBlanks(list.FileList[list.HighlightIndex].view());
                    HideCursor(con);
                    return true;
                case 'D':
                case 'd':
                    DeleteHighlighted(p, list);
                    break;
                case Key::Esc:
                    HideCursor(con);
                    return false;
                default:
                    break;
            }
        }
        HideCursor(con);
    }
}

void DirectoryCommand(FileContext p) {
    std::string folder = p.directory.string();
    // The end of a long path says more about where one is than its start.
    if (folder.size() > kTitleFolderLength)
        folder = "..." + folder.substr(folder.size() - (kTitleFolderLength - 3));
    const std::string title = "DIRECTORY " + folder;
    OpenFrame(p.console, p.windows,
              {.rect = {10, 5, 65, 15},
               .attr = kWindowAttr,
               .frameAttr = kFrameAttr,
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = title});
    FileListing list;
    const bool chosen = DirectoryBrowser(p, list);
    CloseFrame(p.console, p.windows);
    // Esc, an unreadable folder and one without documents all end here, leaving WorkFileName as it
    // was.
    if (!chosen) return;
    p.files.WorkFileName = list.SelectedName.view();
    GetDialog(p, 0);
}

}  // namespace charvo
