/*
 * Carries out a choice made in the menus. DispatchCommand sends level 0 to TopMenuCommand and
 * other levels to SubMenuCommand. From there a choice changes the document, runs a dialog or form,
 * or sets flags in p.flags; showing the chart and quitting are only requested that way, for the
 * loops outside to act on. File dialogs answer through LastKey, forms through LeaveMenus, and
 * ContextPath keeps the way back to the sub-menu in use.
 */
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

void FilesCommand(Program& p, int item) {
    // A "Y" left from an earlier key must not read as a document loaded.
    p.flags.LastKey = kNeutralKey;
    switch (item) {
        case 1:
            GetDialog(p, 1);
            if (Answered(p, 'Y')) LeaveForMainLoop(p);
            break;
        case 2:
            SaveDialog(p);
            if (Answered(p, 'Y')) {
                p.flags.LeaveMenus = true;
                p.flags.ReplayActive = true;
            }
            break;
        case 3:
            DirectoryCommand(p);
            if (Answered(p, 'Y')) LeaveForMainLoop(p);
            break;
        case 4:
            ResetDialog(p);
            // The frame is closed whatever the answer was, so this stands before the test.
            CloseFrame(p.console, p.windows);
            if (Answered(p, 'Y') || Answered(p, 'y')) {
                ResetDocument(p.doc, p.run);
                LeaveForMainLoop(p);
            }
            break;
        default:
            return;
    }
    // When the menus stay open the answer is dropped, so that it is not taken for a new key; when
    // they are left, LastKey still holds it.
    if (!p.flags.LeaveMenus) p.flags.LastKey = kNeutralKey;
}

void TopMenuCommand(Program& p, int topMenu, int item) {
    switch (topMenu) {
        case TopMenu::ChartType:
            // Other numbers, 0 among them, change nothing and set no flag.
            if (item >= 1 && item <= kChartTypeCount) {
                const char letter = LetterOf(ChartTypeOfMenuItem(item));
                // The length 1 is spelled out because a single char has no zero after it to mark
                // the end.
                p.doc[slots::ChartTypeLetter] = std::string_view(&letter, 1);
                LeaveForMainLoop(p);
            }
            break;
        case TopMenu::View:
            ShowLegend(p.console, Legend::SubProcess);
            if (item == 1) {
                LeaveForMainLoop(p);
                p.flags.GraphRequested = true;
            } else if (item == 2) {
                SaveOrderViewer(p, p.doc);
            } else if (item == 3) {
                PrintDialog(p);
            }
            break;
        case TopMenu::Files:
            ShowLegend(p.console, Legend::SubProcess);
            FilesCommand(p, item);
            break;
        case TopMenu::Quit:
            if (item == 2) {
                LeaveForMainLoop(p);
                p.flags.QuitRequested = true;
            }
            break;
        default:
            break;
    }
    // Puts back the legend of the menu that is still open; with LeaveMenus set that menu is about
    // to go.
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

std::optional<FormChoice> ValuesForm(int item) {
    // A set takes its own number as row memory and step letter: set 4 opens at row 7 with memory 4
    // and letter '4'. Colours and patterns follow with 7 and 8, the forms of NamesForm with 9 to
    // 12.
    if (item >= 1 && item <= kSetCount)
        return FormChoice{{.first = slots::Value(item, 1),
                           .count = 15,
                           .left = 42,
                           .top = item + 3,
                           .rowMemory = item,
                           .mode = M::Decimal},
                          Digit(item)};
    if (item == 7)
        return FormChoice{{.first = slots::ItemColor(1),
                           .count = 15,
                           .left = 42,
                           .top = 3,
                           .rowMemory = 7,
                           .mode = M::Whole},
                          'C'};
    if (item == 8)
        return FormChoice{{.first = slots::ItemPattern(1),
                           .count = 15,
                           .left = 42,
                           .top = 3,
                           .rowMemory = 8,
                           .mode = M::Whole},
                          'P'};
    return std::nullopt;
}

std::optional<FormChoice> NamesForm(int item) {
    switch (item) {
        case 1:
            return FormChoice{{.first = slots::ItemName(1),
                               .count = 15,
                               .left = 38,
                               .top = 5,
                               .rowMemory = 9,
                               .mode = M::Text},
                              'T'};
        case 2:
            // Step letters need to differ only within one sub-menu: 'C' also stands for colours in
            // ValuesForm, and the path before it tells the two apart.
            return FormChoice{{.first = slots::ItemTextColor(1),
                               .count = 15,
                               .left = 38,
                               .top = 6,
                               .rowMemory = 10,
                               .mode = M::Whole},
                              'C'};
        case 3:
            return FormChoice{{.first = slots::ItemNameFont(1),
                               .count = 15,
                               .left = 38,
                               .top = 7,
                               .rowMemory = 11,
                               .mode = M::Whole},
                              'F'};
        case 4:
            return FormChoice{{.first = slots::ItemNameSize(1),
                               .count = 15,
                               .left = 38,
                               .top = 8,
                               .rowMemory = 12,
                               .mode = M::Whole},
                              'S'};
        default:
            return std::nullopt;
    }
}

// A note's Position and Line.
std::optional<FormChoice> NoteForm(int note, int item) {
    if (note < 1 || note > kNoteCount) return std::nullopt;
    // Row memories overlap between notes: note 1 uses 5 for Position and 6 for Line, note 2 uses 6
    // and 7. Items other than 5 and 6 start no form.
    if (item == 5)
        return FormChoice{{.first = slots::NoteX(note),
                           .count = 2,
                           .left = 59,
                           .top = note + 7,
                           .rowMemory = note + 4,
                           .mode = M::Whole},
                          'P'};
    if (item == 6)
        return FormChoice{{.first = slots::NoteLine(note, NoteLinePoint::X1),
                           .count = 4,
                           .left = 59,
                           .top = note + 8,
                           .rowMemory = note + 5,
                           .mode = M::Whole},
                          'L'};
    return std::nullopt;
}

std::optional<FormChoice> FormForChoice(const MenuState& menus, int level, int item) {
    // The item number alone does not tell which pie or note is meant: the pie comes from the
    // highlight in the same sub-menu, the note from the one in the Notes top menu.
    switch (level) {
        case SubMenu::PieCentres:
            return PieCentreForm(menus.SubMenus[SubMenu::PieCentres].highlightedItem, item);
        case SubMenu::Values:
            return ValuesForm(item);
        case SubMenu::Names:
            return NamesForm(item);
        case SubMenu::NoteItems:
            return NoteForm(menus.TopMenus[TopMenu::Notes].highlightedItem, item);
        default:
            return std::nullopt;
    }
}

// Starts the Multiple Entry form of a sub-menu choice; returns the step
// letter that leads back into it, or 0 when the choice starts no form.
char StartMultipleEntry(Program& p, int level, int item) {
    const std::optional<FormChoice> choice = FormForChoice(p.menus, level, item);
    if (!choice) return 0;
    MultipleEntry(p, choice->form);
    return choice->stepLetter;
}

void SubMenuCommand(Program& p, int level, int item) {
    // Takes a whole run of levels, so no other sub-menu may be numbered between ValuesMode and
    // PieLabelsMode. What the mode applies to comes from the highlight in the Annotation sub-menu.
    if (level >= SubMenu::ValuesMode && level <= SubMenu::PieLabelsMode) {
        const int annotation = p.menus.SubMenus[SubMenu::Annotation].highlightedItem;
        if (item >= 1 && item <= 4 && annotation >= 1 && annotation <= kAnnotationCount)
            p.doc[slots::AnnotationMode(Annotation(annotation))] =
                AnnotationModeText(AnnotationMode(item));
        return;
    }
    if (level != SubMenu::PieCentres && level != SubMenu::Values && level != SubMenu::Names &&
        level != SubMenu::NoteItems)
        return;
    // Cleared first so that, after the form, a set flag means the form asked to leave. PieCentres
    // keeps the flag as it was found.
    if (level != SubMenu::PieCentres) p.flags.LeaveMenus = false;
    const char stepLetter = StartMultipleEntry(p, level, item);
    // A replay is over once the form has returned.
    p.flags.ReplayActive = false;
    if (p.flags.LeaveMenus) {
        // A path of "dv" left from set 3 becomes "dv3"; when no form was started there is no
        // letter and the path stays as it is.
        if (stepLetter != 0) p.menus.ContextPath.Append(stepLetter);
    } else {
        // Staying sets the path anew instead of adding to it, so one form after another does not
        // make it grow.
        p.menus.ContextPath = NormalPath(p, level);
    }
}

}  // namespace

void DispatchCommand(Program& p, int topMenu, int level, int item) {
    ShowLegend(p.console, Legend::Form);
    // Level 0 means a top menu, whose handler puts its own legend back; for the sub-menus that is
    // done below.
    if (level == 0) {
        TopMenuCommand(p, topMenu, item);
        return;
    }
    SubMenuCommand(p, level, item);
    if (!p.flags.LeaveMenus) ShowLegend(p.console, p.menus.SubMenus[level].legend);
}

}  // namespace charvo
