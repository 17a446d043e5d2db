/*
 * Runs the program from the start-up document to Quit as two nested loops. An outer pass sets up
 * the Data Screen and takes keys through InnerLoopKey until LeaveMainLoop is set; a requested
 * chart is shown only after that loop, and the menu tree is then rebuilt. The loops and the key
 * handlers talk through p.flags: LastKey holds the key being acted on, and ReplayActive makes the
 * next pass begin with an Esc of its own instead of a key from the user. StartUp must come before
 * the first menu tree, which is built from the document.
 */
#include "shell/main_program.h"

#include "document/chart_data.h"
#include "entry/input_data_mode.h"
#include "entry/save_order_viewer.h"
#include "files/document_file.h"
#include "files/file_dialogs.h"
#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_navigation.h"
#include "menus/menu_tree.h"
#include "platform/cp437.h"
#include "shell/data_screen.h"
#include "shell/graph_path.h"
#include "shell/program.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr int kMaxScrollOffset = 45;
constexpr int kTableRows = 15;

// Keeps the offset within 0 to 45 whatever the key: PgUp at 16 gives 1 and at 15 gives 0, PgDn at
// 29 gives 44 and at 30 gives 45. Other scan codes leave it alone.
void ScrollTable(Program& p, std::uint8_t scan) {
    int& offset = p.run.ScrollOffset;
    switch (scan) {
        case Scan::Up:
            if (offset > 0) --offset;
            break;
        case Scan::Down:
            if (offset < kMaxScrollOffset) ++offset;
            break;
        case Scan::PgUp:
            offset = offset > kTableRows ? offset - kTableRows : 0;
            break;
        case Scan::PgDn:
            offset =
                offset < kMaxScrollOffset - kTableRows ? offset + kTableRows : kMaxScrollOffset;
            break;
        default:
            break;
    }
}

void ExtendedKey(Program& p, std::uint8_t scan) {
    switch (scan) {
        case Scan::F2:
            // F2 is recorded as a plain Esc, so that whatever reads LastKey from here on sees the
            // same key as when Esc opened the menus.
            p.flags.LastKey = KeyEvent{false, Key::Esc};
            OpenMenus(p);
            break;
        case Scan::F1:
            ShowHelp(p, 1, Legend::DataScreen, "Data Screen");
            break;
        case Scan::F6:
            SaveOrderViewer(p, p.doc);
            break;
        case Scan::F3: {
            InputDataMode(p);
            DrawDataScreen(p);
            // The key that ended INPUT DATA MODE is found in LastKey. Esc or a slash there goes
            // straight on to the menus, so the user need not press it twice; the Data Screen is
            // redrawn first, to lie beneath them.
            const KeyEvent last = p.flags.LastKey;
            if (IsEsc(last) || IsPlainKey(last, Key::Slash)) OpenMenus(p);
            break;
        }
        default:
            ScrollTable(p, scan);
            break;
    }
}

}  // namespace

// With /home/u as `here`, examples/BAR.CVO gives the name BAR and the folder /home/u/examples,
// while an absolute path keeps its own folder. Without a name the place is `here` and the name
// stays empty.
std::optional<StartPlace> PlaceOf(const std::optional<std::string>& given,
                                  const std::filesystem::path& here, std::string& error) {
    StartPlace place{here, given};
    if (!given) return place;
    const std::filesystem::path path(*given);
    // A bare NAME goes to the start-up as it is (NAME.CVO there is cut to
    // twelve and not found, as the format's home system had it). With a
    // folder, which that system never took, NAME.CVO is NAME, as in a batch.
    if (!path.has_parent_path()) return place;
    std::string name = path.filename().string();
    if (HasDocumentExtension(name)) name.resize(name.size() - 4);
    place.name = name;
    place.folder = path.is_absolute() ? path.parent_path() : here / path.parent_path();
    std::error_code ec;
    // The error code overload does not throw, so a folder that cannot be examined ends in the same
    // message as one that is absent.
    if (!std::filesystem::is_directory(place.folder, ec)) {
        error = "there is no folder " + EscapeForMessage(path.parent_path().string());
        return std::nullopt;
    }
    return place;
}

void StartUp(Program& p, const std::optional<std::string>& name) {
    // Twelve characters include the extension: SALES becomes SALES.CVO, but QUARTERLY becomes
    // QUARTERLY.CV. No name at all gives just .CVO.
    p.files.StartupFileName = PString<12>(name.value_or("") + ".CVO");
    // The defaults go in before the lookup, so that a document that is not found leaves a usable
    // empty start and the menu path "f" rather than "v".
    ResetDocument(p.doc, p.run);
    // Saves killed half-way leave their temporary files; they go now.
    RemoveStaleSaves(p.directory);
    if (!FileExists(p.documentFile, p.files.StartupFileName, p.directory)) {
        p.menus.ContextPath = PString<6>("f");
        return;
    }
    ReadDocument(p.documentFile, p.doc, /*strict=*/false);
    RememberReadVersion(p, p.files.StartupFileName.view());
    p.documentFile.Close();
    p.files.WorkFileName = p.files.StartupFileName;
    p.run.CurrentFileName = p.files.StartupFileName;
    p.menus.ContextPath = PString<6>("v");
}

// On the Data Screen a title of the menu bar opens its menu, a double click
// on a cell starts INPUT DATA MODE there, the wheel rolls the table.
void DataScreenClick(const Program& p, const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    // A click that the menu bar has turned into keys goes no further; otherwise it could also
    // count as a click on a field.
    if (BarTitleKeys(p.menus, mouse, keys)) return;
    WheelKeys(mouse, keys);
    FieldClickKeys(p.run, mouse, true, keys);
}

void InnerLoopKey(Program& p) {
    // Both handlers stay in place until this function returns, so they also cover the key read
    // below.
    const ClickScope clicks(
        p.console,
        [&p](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
            DataScreenClick(p, mouse, keys);
        },
        // A paste into the table fills it in INPUT DATA MODE.
        [&p](std::string_view text, std::vector<KeyEvent>& keys) {
            PasteKeys(p.run, text, true, keys);
        });
    // In a replay no key is read: the Esc set here takes the branch that opens the menus.
    if (p.flags.ReplayActive) {
        p.flags.LastKey = KeyEvent{false, Key::Esc};
    } else {
        p.flags.LastKey = ReadKeyEvent(p.console);
    }
    const KeyEvent key = p.flags.LastKey;
    if (key.extended) {
        ExtendedKey(p, key.code);
    } else if (key.code == Key::Esc || key.code == Key::Slash) {
        OpenMenus(p);
    }
    // The flag is tested afresh, since the handlers above may have changed it; while a replay goes
    // on the legend is left as it is.
    if (!p.flags.ReplayActive) ShowLegend(p.console, Legend::DataScreen);
    DrawDataScreen(p);
}

// One visit to the Data Screen. Quit is tested before the chart, so it wins when both were
// requested.
void OuterLoopPass(Program& p) {
    p.windows.WindowShadow = 0;
    p.graphics.restorecrtmode();
    p.flags.GraphRequested = false;
    p.flags.QuitRequested = false;
    ShowBanner(p);
    // The banner is drawn with a shadow of 0; windows opened later in the pass get 9.
    p.windows.WindowShadow = 9;
    while (!p.flags.LeaveMainLoop)
        InnerLoopKey(p);
    CloseWindow(p.console, p.windows);
    SetCursorVisible(p.console, 1);
    if (p.flags.QuitRequested) return;
    if (p.flags.GraphRequested) ShowChart(p);
    BuildMenuTree(p, p.doc);
    // The next pass opens the menus by itself, at the path "v", instead of waiting on the Data
    // Screen.
    p.flags.ReplayActive = true;
    p.menus.ContextPath = PString<6>("v");
}

int MainProgram(Program& p, const std::optional<std::string>& name) {
    ConsoleStart(p.console);
    FillHelpLines(p.help);
    StartUp(p, name);
    BuildMenuTree(p, p.doc);
    p.flags.PrintRequested = false;
    // The test can stand at the end because a pass clears QuitRequested itself before it takes
    // keys.
    do {
        OuterLoopPass(p);
    } while (!p.flags.QuitRequested);
    return 0;
}

}  // namespace charvo
