#include "shell/dispatcher.h"

#include <optional>
#include <string>
#include <string_view>

#include "document/chart_type.h"
#include "document/document_slots.h"
#include "entry/multiple_entry.h"
#include "entry/save_order_viewer.h"
#include "files/directory_browser.h"
#include "files/file_dialogs.h"
#include "menus/key_legends.h"
#include "menus/menu_context.h"
#include "menus/menu_tree.h"
#include "print/print_dialog.h"
#include "shell/program.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

// For the choices after which the main loop has to be left as well as the menus; a save sets
// LeaveMenus alone.
void LeaveForMainLoop(Program& p) {
    p.flags.LeaveMenus = true;
    p.flags.LeaveMainLoop = true;
}

bool Answered(const Program& p, std::uint8_t letter) {
    return p.flags.LastKey.code == letter;
}

// The Files commands: each asks first, and only a "Y" means it was done.
void GetFile(Program& p) {
    GetDialog(p, 1);
    if (Answered(p, 'Y')) LeaveForMainLoop(p);
}

// A save done leaves the menus and replays the way back into them.
void SaveFile(Program& p) {
    SaveDialog(p);
    if (Answered(p, 'Y')) {
        p.flags.LeaveMenus = true;
        p.flags.ReplayActive = true;
    }
}

void BrowseDirectory(Program& p) {
    DirectoryCommand(p);
    if (Answered(p, 'Y')) LeaveForMainLoop(p);
}

void ResetFile(Program& p) {
    ResetDialog(p);
    CloseFrame(p.console, p.windows);
    if (Answered(p, 'Y') || Answered(p, 'y')) {
        ResetDocument(p.doc, p.run);
        LeaveForMainLoop(p);
    }
}

// A Files command's row: its dialog between two clearings of the last key.
template <void (*Dialog)(Program&)>
void FilesCommand(Program& p, const MenuItem&) {
    // A "Y" left from an earlier key must not read as a document loaded.
    p.flags.LastKey = kNeutralKey;
    Dialog(p);
    if (!p.flags.LeaveMenus) p.flags.LastKey = kNeutralKey;
}

void ChooseChartType(Program& p, const MenuItem& item) {
    if (item.param < 1 || item.param > kChartTypeCount) return;
    const char letter = LetterOf(ChartTypeOfMenuItem(item.param));
    p.doc[slots::ChartTypeLetter] = std::string_view(&letter, 1);
    LeaveForMainLoop(p);
}

// What a top menu's command runs, one row each; `subProcess` ones show the
// legend of a dialog or viewer while they run.
struct TopCommandRow {
    MenuAction action;
    bool subProcess;
    void (*run)(Program& p, const MenuItem& item);
};

constexpr TopCommandRow kTopCommands[] = {
    {MenuAction::ChartType, false, ChooseChartType},
    {MenuAction::Graph, true,
     [](Program& p, const MenuItem&) {
         LeaveForMainLoop(p);
         p.flags.GraphRequested = true;
     }},
    {MenuAction::ViewData, true, [](Program& p, const MenuItem&) { SaveOrderViewer(p, p.doc); }},
    {MenuAction::Print, true, [](Program& p, const MenuItem&) { PrintDialog(p); }},
    {MenuAction::Get, true, FilesCommand<GetFile>},
    {MenuAction::Save, true, FilesCommand<SaveFile>},
    {MenuAction::Directory, true, FilesCommand<BrowseDirectory>},
    {MenuAction::Reset, true, FilesCommand<ResetFile>},
    {MenuAction::Quit, false,
     [](Program& p, const MenuItem&) {
         LeaveForMainLoop(p);
         p.flags.QuitRequested = true;
     }},
};

void TopMenuCommand(Program& p, int topMenu, const MenuItem* item) {
    for (const TopCommandRow& row : kTopCommands) {
        if (item == nullptr || row.action != item->action) continue;
        if (row.subProcess) ShowLegend(p.console, Legend::SubProcess);
        row.run(p, *item);
        break;
    }
    if (!p.flags.LeaveMenus) ShowLegend(p.console, p.menus.TopMenus[topMenu].legend);
}

// The path of the sub-menu a form was started from, for the way back.
std::string NormalPath(const Program& p, int level) {
    switch (level) {
        case SubMenu::PieCentres:
            return "ec";
        case SubMenu::Values:
            return "dv";
        case SubMenu::Names:
            return "dn";
        default:
            return "n" + std::to_string(p.menus.TopMenus[TopMenu::Notes].highlightedItem);
    }
}

// A Multiple Entry form of a sub-menu choice, and the step letter that
// leads back into it.
struct FormChoice {
    EntryForm form;
    char stepLetter = 0;
};

// Good for 0 to 9 only; 10 would give ':'.
char Digit(int n) {
    return static_cast<char>('0' + n);
}

// Every form the sub-menus start, one row each: what it edits, where it
// opens, which row memory it shares and what it accepts.
namespace M = EntryMode;

std::optional<FormChoice> PieCentreForm(int pie, int item) {
    if (item < 1 || item > kPieCount) return std::nullopt;
    // Pie 2 opens at row 14 and edits two values, starting with PieCentreX(2).
    return FormChoice{{.first = slots::PieCentreX(pie),
                       .count = 2,
                       .left = 20,
                       .top = pie + 12,
                       .rowMemory = item,
                       .mode = M::Whole},
                      Digit(item)};
}

std::optional<FormChoice> SetForm(int set) {
    if (set < 1 || set > kSetCount) return std::nullopt;
    return FormChoice{{.first = slots::Value(set, 1),
                       .count = 15,
                       .left = 42,
                       .top = set + 3,
                       .rowMemory = set,
                       .mode = M::Decimal},
                      Digit(set)};
}

// The 15 items' colours, patterns and names: one column of the item table.
FormChoice ItemsForm(SlotRef first, int left, int top, int rowMemory, char mode, char step) {
    return FormChoice{{.first = first,
                       .count = 15,
                       .left = left,
                       .top = top,
                       .rowMemory = rowMemory,
                       .mode = mode},
                      step};
}

// A note's Position and Line.
std::optional<FormChoice> NoteForm(int note, MenuAction action) {
    if (note < 1 || note > kNoteCount) return std::nullopt;
    if (action == MenuAction::NotePosition)
        return FormChoice{{.first = slots::NoteX(note),
                           .count = 2,
                           .left = 59,
                           .top = note + 7,
                           .rowMemory = note + 4,
                           .mode = M::Whole},
                          'P'};
    return FormChoice{{.first = slots::NoteLine(note, NoteLinePoint::X1),
                       .count = 4,
                       .left = 59,
                       .top = note + 8,
                       .rowMemory = note + 5,
                       .mode = M::Whole},
                      'L'};
}

std::optional<FormChoice> FormForChoice(const MenuState& menus, const MenuItem& row, int item) {
    switch (row.action) {
        case MenuAction::PieCentre:
            return PieCentreForm(menus.SubMenus[SubMenu::PieCentres].highlightedItem, item);
        case MenuAction::SetValues:
            return SetForm(row.param);
        case MenuAction::ItemColors:
            return ItemsForm(slots::ItemColor(1), 42, 3, 7, M::Whole, 'C');
        case MenuAction::ItemPatterns:
            return ItemsForm(slots::ItemPattern(1), 42, 3, 8, M::Whole, 'P');
        case MenuAction::NameText:
            return ItemsForm(slots::ItemName(1), 38, 5, 9, M::Text, 'T');
        case MenuAction::NameColor:
            return ItemsForm(slots::ItemTextColor(1), 38, 6, 10, M::Whole, 'C');
        case MenuAction::NameFont:
            return ItemsForm(slots::ItemNameFont(1), 38, 7, 11, M::Whole, 'F');
        case MenuAction::NameSize:
            return ItemsForm(slots::ItemNameSize(1), 38, 8, 12, M::Whole, 'S');
        case MenuAction::NotePosition:
        case MenuAction::NoteLine:
            return NoteForm(menus.TopMenus[TopMenu::Notes].highlightedItem, row.action);
        default:
            return std::nullopt;
    }
}

// Starts the Multiple Entry form of a sub-menu choice; returns the step
// letter that leads back into it, or 0 when the choice starts no form.
char StartMultipleEntry(Program& p, const MenuItem* row, int item) {
    if (row == nullptr) return 0;
    const std::optional<FormChoice> choice = FormForChoice(p.menus, *row, item);
    if (!choice) return 0;
    MultipleEntry(p, choice->form);
    return choice->stepLetter;
}

void SubMenuCommand(Program& p, int level, int item) {
    const MenuItem* row = ItemAt(p.menus, 0, level, item);
    if (row != nullptr && row->action == MenuAction::AnnotationMode) {
        const int annotation = p.menus.SubMenus[SubMenu::Annotation].highlightedItem;
        if (annotation >= 1 && annotation <= kAnnotationCount)
            p.doc[slots::AnnotationMode(Annotation(annotation))] =
                AnnotationModeText(AnnotationMode(row->param));
        return;
    }
    if (level != SubMenu::PieCentres && level != SubMenu::Values && level != SubMenu::Names &&
        level != SubMenu::NoteItems)
        return;
    if (level != SubMenu::PieCentres) p.flags.LeaveMenus = false;
    const char stepLetter = StartMultipleEntry(p, row, item);
    p.flags.ReplayActive = false;
    if (p.flags.LeaveMenus) {
        if (stepLetter != 0) p.menus.ContextPath.Append(stepLetter);
    } else {
        p.menus.ContextPath = NormalPath(p, level);
    }
}

}  // namespace

void DispatchCommand(Program& p, int topMenu, int level, int item) {
    ShowLegend(p.console, Legend::Form);
    if (level == 0) {
        TopMenuCommand(p, topMenu, ItemAt(p.menus, topMenu, 0, item));
        return;
    }
    SubMenuCommand(p, level, item);
    if (!p.flags.LeaveMenus) ShowLegend(p.console, p.menus.SubMenus[level].legend);
}

}  // namespace charvo
