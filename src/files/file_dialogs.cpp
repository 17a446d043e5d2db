#include "files/file_dialogs.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include "document/chart_document.h"
#include "files/document_file.h"
#include "files/file_context.h"
#include "textui/console.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr int kNameLength = 8;
constexpr std::string_view kExtension = ".CVO";

constexpr std::uint8_t kSaveAttr = AttrOf(TextRole::SaveDialog);
constexpr std::uint8_t kSaveLegendAttr = AttrOf(TextRole::SaveLegend);
constexpr std::uint8_t kGetAttr = AttrOf(TextRole::GetDialog);
constexpr std::uint8_t kGetLegendAttr = AttrOf(TextRole::GetLegend);
constexpr std::uint8_t kResetAttr = AttrOf(TextRole::ResetDialog);

// The three dialogs open alike: a double frame with a shadow, in one colour.
FrameSpec DialogFrame(TextWindow rect, std::uint8_t attr, std::string_view title) {
    return {.rect = rect,
            .attr = attr,
            .frameAttr = attr,
            .style = FrameStyle::kDouble,
            .shadow = true,
            .title = title};
}

constexpr std::string_view kCurrentFileLegend = " ENTER with no filename assumes the current file ";
constexpr std::string_view kPressAnyKeySave = "                    Press any key....";
constexpr std::string_view kPressAnyKeyGet = "                  Press any key....";

void SetLastKey(FileContext p, std::uint8_t code) {
    p.flags.LastKey.code = code;
}
std::uint8_t LastKeyCode(FileContext p) {
    return p.flags.LastKey.code;
}

void WriteAtInterior(Console& con, int x, int y, std::string_view text) {
    ConsoleGoto(con, x, y);
    ConsoleWrite(con, text);
}

// Writes the text at the cursor as it is, a control character shown as its
// glyph rather than acted on, and leaves the cursor after it.
void WriteGlyphs(Console& con, std::string_view text) {
    const int x = ConsoleWhereX(con);
    const int y = ConsoleWhereY(con);
    WriteAt(con.screen, text, con.cursorX, con.cursorY, con.ConsoleAttr);
    ConsoleGoto(con, x + static_cast<int>(text.size()), y);
}

// A one-key answer. An extended key is taken whole and counts as the
// character 0, so its scan code is not left over for the menus to read.
std::uint8_t ReadAnswer(Console& con) {
    const KeyEvent key = ReadKeyEvent(con);
    return key.extended ? 0 : key.code;
}

// The dialogs' framed complaint: a beep, the message, an empty line and a
// prompt, then any key; the caller then leaves 27 in LastKey.
void Complain(FileContext p, std::string_view message, std::string_view pressAnyKey) {
    Console& con = p.console;
    ConsoleGoto(con, 4, 3);
    Beep(con);
    ConsoleWrite(con, message);
    ConsoleWriteLine(con);
    ConsoleWriteLine(con);
    ConsoleWrite(con, pressAnyKey);
    WaitAnyKey(con);
    SetLastKey(p, Key::Esc);
}

// The name line over a dialog's questions; the name is shown as the field
// showed it.
void ShowSaveOf(FileContext p) {
    WriteAtInterior(p.console, 16, 1, "Save of: ");
    WriteGlyphs(p.console, p.files.WorkFileName.view());
}

void ShowGetOf(FileContext p) {
    WriteAtInterior(p.console, 6, 1, "  Get: ");
    WriteGlyphs(p.console, p.files.WorkFileName.view());
}

// Something other than a regular file holds the name (a folder, a device,
// a dangling link): no document can be written under it.
bool NameTakenByNonFile(const std::filesystem::path& path) {
    std::error_code ec;
    // What cannot even be looked at is left to the write, which then fails
    // with a message of its own.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found ||
        ec)
        return false;
    return !std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

// Asks before an existing file is replaced: 'Y' or 'N' in LastKey.
void AskOverwrite(FileContext p, std::string_view question) {
    Console& con = p.console;
    ConsoleGoto(con, 2, 3);
    Beep(con);
    ConsoleWrite(con, question);
    ConsoleWriteLine(con);
    ConsoleWriteLine(con);
    ConsoleWrite(con, "                  Y or N => ");
    const std::uint8_t answer = ReadAnswer(con);
    SetLastKey(p, answer == 'Y' || answer == 'y' ? 'Y' : 'N');
    p.documentFile.Close();
}

constexpr std::string_view kExistsQuestion = "    That file already exists. Overwrite it?";
constexpr std::string_view kChangedQuestion =
    "  That file changed since it was read. Overwrite it?";

// Whether the file open under `name` is the one the document was read from
// or last saved to, and another program has changed it since.
bool ChangedSinceRead(FileContext p, std::string_view name) {
    if (!p.files.ReadFile || ResolveDocumentName(p.directory, name) != p.files.ReadFile->path)
        return false;
    return StampOf(p.documentFile) != p.files.ReadFile->stamp;
}

// Reads the open file into the document, which only a complete read
// replaces.
void LoadOpenFile(FileContext p) {
    const bool complete = ReadDocument(p.documentFile, p.doc, /*strict=*/true);
    if (complete) RememberReadVersion(p, p.files.WorkFileName.view());
    p.documentFile.Close();
    if (complete) {
        p.run.CurrentFileName = p.files.WorkFileName;
        return;
    }
    ConsoleClearWindow(p.console);
    ShowGetOf(p);
    Complain(p, "          That file could not be read!", kPressAnyKeyGet);
}

}  // namespace

void EnterFileName(FileContext p) {
    Console& con = p.console;
    WriteAtInterior(con, 1, 1, " Since Charvo has a special format requirement,");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " all SAVES and GETS will be completed with the ");
    ConsoleWriteLine(con);
    ConsoleWrite(con, " extension \".CVO\" - Do not input an extension below. ");
    ConsoleWriteLine(con);

    ConsoleGoto(con, 32, 5);
    PString<12>& name = p.files.WorkFileName;
    name.Clear();
    // A pasted name is its printable characters: any other byte would go
    // into the name as it is.
    const ClickScope pastes(con, {}, [](std::string_view text, std::vector<KeyEvent>& keys) {
        std::vector<KeyEvent> typed;
        TypedPasteKeys(text, typed);
        for (const KeyEvent& key : typed)
            if (key != kRefusedKey) keys.push_back(key);
    });
    int count = 0;
    std::uint8_t c = 0;
    do {
        // An extended key comes as 0 and its scan code, two characters here.
        c = ConsoleReadChar(con);
        SetLastKey(p, c);
        if (count >= kNameLength) {
            Beep(con);
        } else if (c != Key::Enter && c != Key::Esc && c != Key::Backspace) {
            name.Append(static_cast<char>(c));
            ++count;
        }
        if (c == Key::Backspace && !name.empty()) {
            name.RemoveLast();
            --count;
        }
        WriteAtInterior(con, 32, 5, std::string(kNameLength, ' '));
        ConsoleGoto(con, 32, 5);
        WriteGlyphs(con, name.view());
    } while (c != Key::Enter && c != Key::Esc);

    name = name.str() + std::string(kExtension);
    if (name == kExtension) name = p.run.CurrentFileName;
}

void SaveDialog(FileContext p) {
    Console& con = p.console;
    OpenFrame(con, p.windows, DialogFrame({10, 4, 65, 11}, kSaveAttr, "SAVE"));
    WriteAt(con.screen, kCurrentFileLegend, 12, 11, kSaveLegendAttr);
    ShowCursor(con);
    WriteAtInterior(con, 1, 5, " Enter file name to save to : \xAF        \xAE.CVO");
    EnterFileName(p);

    if (LastKeyCode(p) != Key::Esc) {
        ConsoleClearWindow(con);
        ShowSaveOf(p);
        // A name that could never be written is not asked about; the write
        // then reports it as invalid.
        const std::string_view name = p.files.WorkFileName.view();
        if (IsValidDocumentName(name) && FileExists(p.documentFile, name, p.directory))
            AskOverwrite(p, ChangedSinceRead(p, name) ? kChangedQuestion : kExistsQuestion);
        if (LastKeyCode(p) != 'N') WriteDocument(p);
    }
    CloseFrame(con, p.windows);
    HideCursor(con);
}

void WriteDocument(FileContext p) {
    Console& con = p.console;
    const std::string_view name = p.files.WorkFileName.view();
    // Saving over a name writes to the file that already has it, whatever
    // its case; only a new name is created as typed.
    const std::filesystem::path target = IsValidDocumentName(name)
                                             ? ResolveDocumentName(p.directory, name)
                                             : std::filesystem::path();
    if (target.empty() || NameTakenByNonFile(target)) {
        Complain(p, "          That is an invalid filename!", kPressAnyKeySave);
        return;
    }
    WriteAtInterior(con, 6, 6, "            Save in progress.");
    switch (WriteDocumentFile(target, p.doc)) {
        case SaveResult::Saved:
            break;
        case SaveResult::NotOpened:
            // Nothing could be opened for writing under that name: as far
            // as the user is concerned the name is not one to save under.
            ConsoleClearWindow(con);
            ShowSaveOf(p);
            Complain(p, "          That is an invalid filename!", kPressAnyKeySave);
            return;
        case SaveResult::NotWritten:
            ConsoleClearWindow(con);
            ShowSaveOf(p);
            Complain(p, "          That file could not be written!", kPressAnyKeySave);
            return;
    }
    SetLastKey(p, 'Y');
    p.run.CurrentFileName = p.files.WorkFileName;
    if (const std::optional<FileStamp> stamp = StampOf(target))
        p.files.ReadFile = ReadVersion{target, *stamp};
}

void RememberReadVersion(FileContext p, std::string_view name) {
    const std::optional<FileStamp> stamp = StampOf(p.documentFile);
    if (stamp)
        p.files.ReadFile = ReadVersion{ResolveDocumentName(p.directory, name), *stamp};
    else
        p.files.ReadFile.reset();
}

void GetDialog(FileContext p, int ask) {
    Console& con = p.console;
    OpenFrame(con, p.windows, DialogFrame({10, 3, 65, 10}, kGetAttr, "GET"));
    if (ask != 0) WriteAt(con.screen, kCurrentFileLegend, 12, 10, kGetLegendAttr);
    ShowCursor(con);
    const bool entry = ask == 1;
    if (entry) {
        WriteAtInterior(con, 1, 5, " Enter file name to retrieve: \xAF        \xAE.CVO");
        EnterFileName(p);
    }

    if (!(entry && LastKeyCode(p) == Key::Esc)) {
        ConsoleClearWindow(con);
        ShowGetOf(p);
        const std::string_view name = p.files.WorkFileName.view();
        if (IsValidDocumentName(name) && FileExists(p.documentFile, name, p.directory)) {
            WriteAtInterior(con, 3, 3, "     This GET will replace your current work.");
            ConsoleWriteLine(con);
            ConsoleWrite(con, "         Is it OK to get the file now?");
            ConsoleWriteLine(con);
            ConsoleWriteLine(con);
            ConsoleWrite(con, "                   Y or N => ");
            std::uint8_t answer = ReadAnswer(con);
            if (answer == 'y') answer = 'Y';
            SetLastKey(p, answer);
            if (answer == 'Y') {
                LoadOpenFile(p);
            } else {
                p.documentFile.Close();
            }
        } else {
            Complain(p, "          That file does not exist!", kPressAnyKeyGet);
        }
    }
    CloseFrame(con, p.windows);
    HideCursor(con);
}

void ResetDialog(FileContext p) {
    Console& con = p.console;
    OpenFrame(con, p.windows, DialogFrame({10, 6, 65, 15}, kResetAttr, "RESET"));
    WriteAt(con.screen, " Any key other than \"Y\" assumes \"N\" and returns. ", 12, 15,
            kResetAttr);
    ShowCursor(con);
    ConsoleGoto(con, 1, 1);
    for (const std::string_view line : {
             "      Are you sure?  Reset will discard anything ",
             "      that you have done to this point.  You may ",
             "      want to save your work before proceeding.  ",
             "",
             "                     Reset?            ",
             "",
         }) {
        ConsoleWrite(con, line);
        ConsoleWriteLine(con);
    }
    ConsoleWrite(con, "                   Y or N => ");
    const std::uint8_t answer = ReadAnswer(con);
    SetLastKey(p, answer);
    const char shown =
        static_cast<char>(answer >= 'a' && answer <= 'z' ? answer - 'a' + 'A' : answer);
    WriteGlyphs(con, std::string_view(&shown, 1));
    HideCursor(con);
}

}  // namespace charvo
