/*
 * Leads the user through the print mode, the optional margins and a last confirmation, all in one
 * text window. PrintContext is passed by value, but its run state, settings and printer are
 * references, so each answer is stored for the caller as it is made. Each step returns the key
 * that ended it, and Esc from any step means no print. The PRINT frame opened by PrintDialog must
 * be closed once on every path, and which function closes it depends on where the dialog ends.
 * Only a confirmed dialog sets the flags that lead on to the chart.
 */
#include "print/print_dialog.h"

#include <iterator>
#include <string>
#include <string_view>

#include "print/print_context.h"
#include "print/print_settings.h"
#include "textui/console.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr std::uint8_t kDialogAttr = AttrOf(TextRole::PrintDialog);
constexpr std::uint8_t kFrameAttr = AttrOf(TextRole::PrintFrame);
constexpr std::uint8_t kAlarmAttr = AttrOf(TextRole::PrinterAlarm);
constexpr std::uint8_t kAlarmFrameAttr = AttrOf(TextRole::PrinterAlarmFrame);
// Legend and mode text are placed in screen coordinates, on the frame itself; the mode and margin
// positions below count from the inside of the window.
constexpr int kLegendColumn = 6;
constexpr int kLegendRow = 17;  // the PRINT window's bottom frame line
constexpr int kModeTextColumn = 12;
constexpr int kModeTextRow = 5;  // its top frame line, after the title
// The prompt is 52 characters long, so the digit stands in column 53; seven intro lines and a
// blank one put it on row 9. A change to either text has to be matched here.
constexpr int kModeColumn = 53;  // where the mode digit stands, inside the window
constexpr int kModeRow = 9;
// Follows from PositionEntry's text in the same way: each label is 23 characters long, and nine
// lines of explanation come before the two fields.
constexpr int kMarginColumn = 24;
constexpr int kLeftMarginRow = 10;
constexpr int kTopMarginRow = 11;

constexpr std::string_view kIntroLines[] = {
    " Graphs can be printed in PORTRAIT or LANDSCAPE on",
    " an EPSON FX or HP LASERJET (or compatables maybe).",
    " A PORTRAIT graph will go across the page just like",
    " normal text. It will cover about half of an 8.5 X 11",
    " sheet. A LANDSCAPE graph is printed sideways and",
    " will use an entire 8.5 X 11 sheet.   NOTE: Black and",
    " the background color are considered transparent!",
};

constexpr std::string_view kPositionLines[] = {
    " Setting the position of the graph on the page is",
    " primarily your responsibility.  BE AWARE!! - You  ",
    " can set margins that will print your graph in ",
    " never-never land!  This allows you the greatest ",
    " flexibility in positioning if you are using paper",
    " larger than 8.5 X 11.  The defaults shown are based",
    " on your printer and mode selection and assume an 8.5",
    " X 11 page (by default PORTRAIT centers at the top of",
    " the page and LANDSCAPE centers on the entire page).",
};

constexpr std::string_view kSummaryLines[] = {
    " If that is not correct, press Esc now.  Any other",
    " key will display the graph ready for printing.  Upon",
    " that display -- ENTER will print, Esc will abort.",
};

constexpr std::string_view kPieNoteLines[] = {
    " SPECIAL NOTE ABOUT PIES ON AN HP LASERJET: To print",
    " round pies on an HP, CVO has to squeeze the X aspect",
    " making the pies look like ovals on the screen.  This",
    " may put text in a \"wrong\" relative position.  Adjust",
    " if needed before actually executing the print job.",
};

// The six double bars are code page 437 character 205.
constexpr std::string_view kPrintLegend = " ENTER to PRINT \xCD\xCD\xCD\xCD\xCD\xCD Esc no Print ";
// This legend and the summary's are both 43 characters long and the first one is 36, so each
// covers the one before it on the frame with nothing left over.
constexpr std::string_view kMarginLegend = " Input number then ENTER  or  Esc to Abort ";
constexpr std::string_view kSummaryLegend =
    " Esc to Return \xCD\xCD\xCD\xCD\xCD\xCD Any other to Display ";

// The extended test matters because such a key carries a scan code in `code`: Alt+B is 48, the
// same number as '0'.
bool IsDigit(const KeyEvent& k) {
    return !k.extended && k.code >= '0' && k.code <= '9';
}

void WriteLine(Console& con, std::string_view text) {
    ConsoleWrite(con, text);
    ConsoleWriteLine(con);
}

// ModeText has to be set by ApplyModeDefaults before this is called.
void ShowModeText(PrintContext p, std::string_view legend) {
    WriteAt(p.console.screen, legend, kLegendColumn, kLegendRow, kFrameAttr);
    WriteAt(p.console.screen, "using " + p.print.ModeText.str(), kModeTextColumn, kModeTextRow,
            kFrameAttr);
}

// Keys are read whole (an extended key's scan code with it), so that the
// second half of a function key is never taken for a digit or an answer.
KeyEvent ReadKey(PrintContext p) {
    return ReadKeyEvent(p.console);
}

// Returns Enter or Esc, whichever ended the choice.
KeyEvent ChooseMode(PrintContext p) {
    Console& con = p.console;
    for (;;) {
        // Going back to the same cell on each pass lets a new digit overwrite the old one. Enter
        // alone accepts the mode already shown.
        ConsoleGoto(con, kModeColumn, kModeRow);
        const KeyEvent key = ReadKey(p);
        if (IsEnter(key) || IsEsc(key)) return key;
        if (!key.extended && IsPrintMode(static_cast<char>(key.code))) {
            // Stored at once, not on Enter, so a digit typed before Esc remains the current mode.
            p.run.PrintMode = static_cast<char>(key.code);
            ConsoleWrite(con, std::string(1, p.run.PrintMode));
        } else {
            Beep(con);
        }
    }
}

void PrinterNotReady(PrintContext p) {
    Console& con = p.console;
    OpenFrame(con, p.windows,
              {.rect = {10, 7, 45, 13},
               .attr = kAlarmAttr,
               .frameAttr = kAlarmFrameAttr,
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = "YOUR PRINTER IS NOT READY!"});
    ConsoleWriteLine(con);
    WriteLine(con, " You need to correct the problem");
    WriteLine(con, " before you can print anything.");
    ConsoleWriteLine(con);
    ConsoleWrite(con, "                Press any key ...");
    // Four falling tones: 4000, 3000, 2000 and 1000 Hz. The last would go on sounding without the
    // silence after the loop.
    for (int hertz = 4000; hertz >= 1000; hertz -= 1000) {
        ConsoleTone(con, hertz);
        ConsoleDelay(con, 100);
    }
    ConsoleSilence(con);
    WaitAnyKey(con);
    CloseFrame(con, p.windows);
    // The first close takes away the alarm, this one the PRINT window under it, so the caller must
    // not close it again.
    CloseFrame(con, p.windows);
}

void ApplyModeDefaults(PrintContext p) {
    const PrintModeDefaults d = DefaultsForMode(p.run.PrintMode);
    // Margins typed in an earlier dialog are replaced here, before the user is asked about them.
    // The top margin comes from the mode's defaults only in landscape; portrait starts at 0.
    p.print.TopMargin = 0;
    p.print.ModeText = d.ModeText;
    p.print.LeftMargin = d.LeftMargin;
    if (IsLandscapeMode(p.run.PrintMode)) p.print.TopMargin = d.TopMargin;
}

// One margin field: up to two digits, no Backspace; the digits typed replace
// the default only when the field is left with Enter.
KeyEvent EnterMargin(PrintContext p, int row, std::int16_t& margin) {
    Console& con = p.console;
    PString<2> text;
    const ClickScope pastes(con, {}, TypedPasteKeys);
    for (;;) {
        ConsoleGoto(con, kMarginColumn + static_cast<int>(text.size()), row);
        const KeyEvent key = ReadKey(p);
        if (IsEnter(key)) {
            // The text holds digits only and at most two of them, so the conversion cannot fail
            // and gives 0 to 99. Enter on an empty field keeps the default, and Esc leaves the
            // margin unchanged.
            if (!text.empty()) margin = static_cast<std::int16_t>(std::stoi(text.str()));
            return key;
        }
        if (IsEsc(key)) return key;
        if (!IsDigit(key)) continue;
        // Blanks from the cursor onwards, which on the first digit wipes the default shown there;
        // the digits typed so far are then written again from the start of the field.
        ConsoleWrite(con, std::string(14, ' '));
        text.Append(static_cast<char>(key.code));
        ConsoleGoto(con, kMarginColumn, row);
        ConsoleWrite(con, text.view());
    }
}

KeyEvent PositionEntry(PrintContext p) {
    Console& con = p.console;
    ShowModeText(p, kMarginLegend);
    ConsoleClearWindow(con);
    for (std::string_view line : kPositionLines)
        WriteLine(con, line);
    ConsoleWrite(con, "        Left Margin => ");
    ConsoleWrite(con, std::int32_t{p.print.LeftMargin});
    ConsoleWriteLine(con);
    ConsoleWrite(con, "        Top  Margin => ");
    ConsoleWrite(con, std::int32_t{p.print.TopMargin});
    const KeyEvent key = EnterMargin(p, kLeftMarginRow, p.print.LeftMargin);
    // Esc in the first field skips the second. Esc in the second cancels as well, though the left
    // margin has been stored by then.
    if (IsEsc(key)) return key;
    return EnterMargin(p, kTopMarginRow, p.print.TopMargin);
}

KeyEvent Summary(PrintContext p) {
    Console& con = p.console;
    ShowModeText(p, kSummaryLegend);
    ConsoleClearWindow(con);
    ConsoleWrite(con, " You are set for ");
    WriteLine(con, p.print.ModeText.view());
    ConsoleWrite(con, " with a Left Margin of ");
    ConsoleWrite(con, std::int32_t{p.print.LeftMargin});
    ConsoleWrite(con, " and a Top Margin of ");
    ConsoleWrite(con, std::int32_t{p.print.TopMargin});
    WriteLine(con, ".");
    for (std::string_view line : kSummaryLines)
        WriteLine(con, line);
    ConsoleWriteLine(con);
    // Shown for every mode: the pies are squeezed only for the laser printer.
    for (std::size_t i = 0; i < std::size(kPieNoteLines); ++i) {
        // The line end comes before each line but the first, because the fifth line falls on the
        // last of the window's 11 inner rows and a line end after it would go past the bottom.
        if (i > 0) ConsoleWriteLine(con);
        ConsoleWrite(con, kPieNoteLines[i]);
    }
    // Any key but Esc counts as a yes, function keys included.
    return ReadKey(p);
}

// Everything after the mode choice; returns the key that ended it.
KeyEvent AfterModeChoice(PrintContext p) {
    Console& con = p.console;
    p.print.DensityCode = DefaultsForMode(p.run.PrintMode).DensityCode;
    if (!PrinterReady(p)) {
        PrinterNotReady(p);
        // Reported as Esc so that PrintDialog treats it as a cancel. Returning here also skips the
        // CloseFrame below, since PrinterNotReady has already closed the PRINT window.
        return KeyEvent{false, Key::Esc};
    }
    ApplyModeDefaults(p);
    ConsoleWriteLine(con);
    ConsoleWriteLine(con);
    ConsoleWrite(con, "Do you want to set graph postion? (Y/N) => ");
    KeyEvent key = ReadKey(p);
    // Only Y opens the margin fields; any other key but Esc goes on to the summary with the
    // defaults. The answer is replaced by the key that ended the fields, so Esc there skips the
    // summary too.
    if (!key.extended && (key.code == 'Y' || key.code == 'y')) key = PositionEntry(p);
    if (!IsEsc(key)) key = Summary(p);
    CloseFrame(con, p.windows);
    return key;
}

}  // namespace

bool PrinterReady(PrintContext p) {
    // Having no printer channel at all counts as not ready.
    return p.printer != nullptr && p.printer->Ready();
}

void PrintDialog(PrintContext p) {
    Console& con = p.console;
    ShowCursor(con);
    p.print.DensityCode = 6;
    // LineSpacing stays at 8 and goes out with the Epson job, whose bands are eight pixels high.
    // DensityCode is only a starting value, replaced once a mode is accepted.
    p.print.LineSpacing = 8;
    OpenFrame(con, p.windows,
              {.rect = {3, 5, 58, 17},
               .attr = kDialogAttr,
               .frameAttr = kFrameAttr,
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = "PRINT"});
    WriteAt(con.screen, kPrintLegend, kLegendColumn, kLegendRow, kFrameAttr);
    for (std::string_view line : kIntroLines)
        WriteLine(con, line);
    ConsoleWriteLine(con);
    ConsoleWrite(con, "Select (1.PortEps/ 2.LansEps/ 3.PortHP/ 4.LansHP)=> ");
    ConsoleWrite(con, std::string(1, p.run.PrintMode));

    if (IsEsc(ChooseMode(p))) {
        // Leaving at the mode choice is the one case where the frame is still open here;
        // AfterModeChoice returns with it closed on all its paths.
        CloseFrame(con, p.windows);
    } else if (!IsEsc(AfterModeChoice(p))) {
        p.flags.LeaveMainLoop = true;
        p.flags.LeaveMenus = true;
        p.flags.PrintRequested = true;
        p.flags.GraphRequested = true;
    }
    p.flags.LastKey = kNeutralKey;
    HideCursor(con);
}

}  // namespace charvo
