/*
 * Keeps the help texts as one flat array of lines and shows a run of them in a window until F1 or
 * Esc. FillHelpLines has to run before ShowHelp, which picks its lines by index. A topic's record
 * supplies that run, the window's box and colours, and the legend shown meanwhile. On the way out
 * ShowHelp puts up the legend its caller passed in.
 */
#include "menus/help.h"

#include <string>

#include "menus/key_legends.h"
#include "menus/menu_context.h"
#include "menus/menu_tree.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

void FillHelpLines(HelpState& help) {
    // \x10 is the marker triangle, \x8C the input-area mark.
    help.HelpLines = {
        "",
        "This is the \"Data Screen\". It shows most of the",
        "input data that will be used to construct your",
        "graph. This underlying data is updated whenever",
        "changes are made to the listed information.",
        "This is the \"Main (Top) Menu\".  All of these",
        "items are followed by another related menu.",
        "This is a \"Direct Selection Menu\". The current",
        "selection is indicated by a \"\x10\". A choice from",
        "this menu will directly affect your data.",
        "This is an \"Interim Menu\". Behind this menu is",
        "another menu related to the hilited item.",
        "This is a \"Mixed Menu\".  Items marked with a \"\x8C\"",
        "will be followed by a \"Data Input Area\", asking",
        "for specific user input. The other items will be",
        "followed by another menu.",
        "This is an \"Execution Menu\".  Choices from this",
        "menu will invoke a related sub-process or directly",
        "execute the command (e.g. Graph, Quit, etc.).",
        "This is a \"Data Input Area\".  Input the requested",
        "information.  DEL then ENTER clears the field.",
        "If you have an ERROR, you must backspace it out.",
        "This is an \"Invoke Input\" menu. The selection will",
        "invoke either a \"Data Input Area\" or a special,",
        "\"Multiple Entry\" sub-process.",
        "This is a \"Multiple Entry\"  sub-process. Enter the",
        "appropriate information in the indicated areas. To",
        "clear a field,backspace out all data and hit ENTER.",
    };
}

// The topic is used as an index unchecked; the name only goes into the title.
void ShowHelp(MenuUi p, int topic, Legend legend, std::string_view name) {
    Console& con = p.console;
    HideCursor(con);
    const HelpTopicRecord& h = p.menus.HelpTopics[topic];
    p.windows.WindowExplode = h.explode;
    p.windows.WindowShadow = h.shadow;
    ShowLegend(con, h.legend);
    const std::string title = " Help for \"" + std::string(name) + "\" ";
    OpenWindow(con, p.windows,
               {.row = h.topRow,
                .column = h.leftColumn,
                .height = h.height,
                .width = h.width,
                .attr = h.attr,
                .frameAttr = h.frameAttr,
                .frameKind = h.frameKind,
                .title = title});
    for (int j = h.firstLine; j <= h.lastLine; ++j)
        WriteText(con, h.topRow + 1 + (j - h.firstLine), h.leftColumn + 2, AttrCurrent,
                  p.help.HelpLines[j]);
    // A click anywhere closes the window, as Esc does.
    const ClickScope clicks(con, [](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
        // Only the press counts, so one click gives one Esc.
        if (mouse.action == MouseAction::Press) keys.push_back(KeyEvent{false, Key::Esc});
    });
    // Other keys are read and dropped.
    for (;;) {
        p.flags.LastKey = ReadKeyEvent(con);
        if (p.flags.LastKey.extended && p.flags.LastKey.code == Scan::F1) break;
        if (IsEsc(p.flags.LastKey)) break;
    }
    // A blank replaces the closing key, so that code reading LastKey later does not act on the Esc
    // or F1.
    p.flags.LastKey = KeyEvent{false, ' '};
    CloseWindow(con, p.windows);
    ShowLegend(con, legend);
    SetCursorVisible(con, p.help.HelpCursorShown ? 1 : 0);
    // Cleared so that this topic's setting does not carry over to the next window.
    p.windows.WindowExplode = 0;
}

}  // namespace charvo
