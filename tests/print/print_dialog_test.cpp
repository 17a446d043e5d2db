// The print dialog driven by key scripts: its texts where the screen shows
// them, the mode choice, the printer check, the margins and the flags.
#include "print/print_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "document/chart_document.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "platform/printer/printer_channel.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "textui/console.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {
namespace {

// Ready keeps the channel the Program was built with; NotReady has the DialogRun constructor put
// in one that cannot be opened.
enum class Printer { Ready, NotReady };

// Runs the dialog on a fresh program until it returns or the keys run out;
// the screen checked is the one presented for the last key read.
struct DialogRun {
    // The screen checks need the same start each time: console first, then the base window on it,
    // then an empty document, and last the snapshot that a closed dialog is compared with. A test
    // that wants other settings changes p between this constructor and Run.
    explicit DialogRun(const std::string& keys, Printer printer = Printer::Ready)
        : display(ParseKeyScript(keys)), p(display, dir.path()) {
        ConsoleStart(p.console);
        InitWindows(p.console, p.windows, MakeAttr(14, 0));
        ResetDocument(p.doc, p.run);
        // The directory in this path is never created in the temporary directory, so the dialog's
        // printer check fails without any real device being involved.
        if (printer == Printer::NotReady)
            p.printer = MakePrinterChannel("no-such-dir/LPT1.PRN", dir.path());
        before = p.console.screen;
    }
    // A dialog that still wants a key when the script is used up leaves through the NoMoreKeys
    // exception, so finished tells a real return from a dialog stopped half way. The object can be
    // run again: the program keeps its state, and display.AddKeys supplies the keys for the next
    // round.
    DialogRun& Run() {
        try {
            PrintDialog(p);
            finished = true;
        } catch (const NoMoreKeys&) {
            finished = false;
        }
        return *this;
    }
    // Reads the screen last presented by the display, not p.console.screen, so text that was
    // written but never shown fails the test. Column and row are absolute screen positions.
    std::string Shown(int column, int row, int length) const {
        return test::CellText(display.PresentedScreen(), column, row, length);
    }
    std::uint8_t ShownAttr(int column, int row) const {
        return display.PresentedScreen().Attr(column, row);
    }
    int Beeps() const { return test::BeepCount(display); }
    // The two flag helpers are not opposites: with only some of the four flags set, AnyFlag is
    // true and AllFlags is false. Tests of an abandoned print need AnyFlag to be false, and tests
    // of a confirmed one need AllFlags to be true.
    bool AnyFlag() const {
        return p.flags.LeaveMainLoop || p.flags.LeaveMenus || p.flags.PrintRequested ||
               p.flags.GraphRequested;
    }
    bool AllFlags() const {
        return p.flags.LeaveMainLoop && p.flags.LeaveMenus && p.flags.PrintRequested &&
               p.flags.GraphRequested;
    }

    // The order of these members matters: they are built in the order declared, and the
    // constructor of p uses both dir and display.
    test::TempDir dir;
    HeadlessDisplay display;
    Program p;
    TextScreen before;
    bool finished = false;
};

// The PRINT window's interior starts at column 4, row 6.
constexpr int kCol = 3;
// kCol and kRow name the frame's top left corner, so kCol + 1 and kRow + 1 give the first interior
// cell, (4, 6), and kCol + n is the nth character of an interior line.
constexpr int kRow = 5;

// Six double horizontal line characters of the PC character set: the stretch of the bottom frame
// that stays visible between two key hints.
const std::string kBars = "\xCD\xCD\xCD\xCD\xCD\xCD";

// How every way out of the dialog leaves the program.
void ExpectClosedCleanly(const DialogRun& d, const std::string& keys) {
    EXPECT_TRUE(d.finished) << keys;
    // Whatever key closed the dialog, the caller must find this fixed value and not the key
    // itself, or it could act on an Esc or Enter that was already used.
    EXPECT_EQ(d.p.flags.LastKey, (KeyEvent{false, 1})) << keys;
    EXPECT_EQ(d.p.console.cursorStart & 0x20, 0x20) << keys << ": cursor hidden";
    EXPECT_EQ(d.p.windows.FrameLevel, 1) << keys;
    // Compares the whole screen with the snapshot, so a window that is closed without restoring
    // what it covered is caught here.
    EXPECT_EQ(d.p.console.screen, d.before) << keys;
}

TEST(PrintDialogTest, OpensWithItsTextsAndTheKeptMode) {
    // With no keys at all the dialog draws itself and stops at its first read, which makes the
    // opening screen the one presented.
    DialogRun d("");
    d.Run();
    ASSERT_FALSE(d.finished);
    EXPECT_EQ(d.Shown(3, 5, 1), "\xC9");
    EXPECT_EQ(d.ShownAttr(3, 5), 0x70);
    // The opposite corner. With the frame from (3, 5) to (58, 17) the interior is 54 columns by 11
    // rows, which is why blank lines are compared with 54 spaces.
    EXPECT_EQ(d.Shown(58, 17, 1), "\xBC");
    EXPECT_EQ(d.Shown(5, 5, 7), " PRINT ");
    EXPECT_EQ(d.Shown(6, 17, 36), " ENTER to PRINT " + kBars + " Esc no Print ");
    EXPECT_EQ(d.ShownAttr(6, 17), 0x70);
    EXPECT_EQ(d.Shown(kCol + 1, kRow + 1, 50),
              " Graphs can be printed in PORTRAIT or LANDSCAPE on");
    EXPECT_EQ(d.ShownAttr(kCol + 1, kRow + 1), 0x50);
    EXPECT_EQ(d.Shown(kCol + 1, kRow + 6, 53),
              " will use an entire 8.5 X 11 sheet.   NOTE: Black and");
    EXPECT_EQ(d.Shown(kCol + 1, kRow + 7, 49), " the background color are considered transparent!");
    EXPECT_EQ(d.Shown(kCol + 1, kRow + 8, 54), std::string(54, ' '));
    // The prompt takes 52 characters and the kept mode is the 53rd, at column 56. The cursor rests
    // on that digit, not after it.
    EXPECT_EQ(d.Shown(kCol + 1, kRow + 9, 53),
              "Select (1.PortEps/ 2.LansEps/ 3.PortHP/ 4.LansHP)=> 1");
    EXPECT_EQ(d.display.PresentedCursor().column, kCol + 53);
    EXPECT_EQ(d.display.PresentedCursor().row, kRow + 9);
    EXPECT_TRUE(d.display.PresentedCursor().Visible());
    EXPECT_EQ(d.p.print.DensityCode, 6);
    EXPECT_EQ(d.p.print.LineSpacing, 8);
}

// A digit from 1 to 4 takes effect in PrintMode as soon as it is typed, before Enter, while a
// refused key beeps once and changes nothing.
TEST(PrintDialogTest, ModeChoiceTakesOneToFourAndRefusesTheRest) {
    struct Case {
        const char* keys;
        char shown;
        int beeps;
    };
    // In "x2<F1>0" the x, the F1 and the 0 are refused, giving three beeps, and the 2 stays. F1
    // counts once although it is an extended key. "1234" ends as 4 because each accepted digit
    // replaces the one before.
    const Case cases[] = {
        {"3", '3', 0}, {"1234", '4', 0}, {"5", '1', 1}, {"x2<F1>0", '2', 3}, {"<Up>y<BS>", '1', 3},
    };
    for (const Case& c : cases) {
        DialogRun d(c.keys);
        d.Run();
        ASSERT_FALSE(d.finished) << c.keys;
        EXPECT_EQ(d.Shown(kCol + 53, kRow + 9, 1), std::string(1, c.shown)) << c.keys;
        EXPECT_EQ(d.p.run.PrintMode, c.shown) << c.keys;
        EXPECT_EQ(d.Beeps(), c.beeps) << c.keys;
        EXPECT_EQ(d.display.PresentedCursor().column, kCol + 53) << c.keys;
    }
}

TEST(PrintDialogTest, EscAtEachStageRequestsNothing) {
    // The scripts stop in turn at the mode choice, the position question, the left margin, the top
    // margin and the summary, with margins both typed and left at their defaults.
    const char* scripts[] = {
        "<Esc>",
        "3<Esc>",
        "<Enter><Esc>",
        "<Enter>Y<Esc>",
        "<Enter>y12<Esc>",
        "<Enter>Y1<Enter><Esc>",
        "<Enter>Y<Enter>5<Esc>",
        "<Enter>N<Esc>",
        "<Enter>Y<Enter><Enter><Esc>",
    };
    for (const char* keys : scripts) {
        DialogRun d(keys);
        d.Run();
        ExpectClosedCleanly(d, keys);
        EXPECT_FALSE(d.AnyFlag()) << keys;
        // All keys must have been read: a dialog that closed too early would leave the Esc behind
        // for the next reader.
        EXPECT_EQ(d.display.KeysRead(), ParseKeyScript(keys).size()) << keys;
    }
}

TEST(PrintDialogTest, ModeChosenBeforeEscIsKeptForNextTime) {
    DialogRun d("3<Esc>");
    d.Run();
    EXPECT_EQ(d.p.run.PrintMode, '3');
    // Adds no keys, so the second run stops at its first read with the mode choice on the screen.
    d.display.AddKeys(ParseKeyScript(""));
    d.Run();
    EXPECT_EQ(d.Shown(kCol + 53, kRow + 9, 1), "3");
}

TEST(PrintDialogTest, EnterAtOnceUsesTheKeptModeAndAsksForThePosition) {
    struct Case {
        char kept;
        const char* modeText;
        int left, top, density;
    };
    // Mode text, margins and density all follow from the mode: upright modes use density 6 and a
    // top margin of 0, turned ones density 0 and a larger top margin. They are in place by the
    // time the position question is asked.
    const Case cases[] = {
        {'1', "PORTRAIT MODE on an EPSON FX ", 4, 0, 6},
        {'2', "LANDSCAPE MODE on an EPSON FX ", 8, 11, 0},
        {'3', "PORTRAIT MODE on an HP LASERJET ", 9, 0, 6},
        {'4', "LANDSCAPE MODE on an HP LASERJET ", 5, 13, 0},
    };
    for (const Case& c : cases) {
        DialogRun d("<Enter>");
        d.p.run.PrintMode = c.kept;
        d.Run();
        ASSERT_FALSE(d.finished);
        EXPECT_EQ(d.Shown(kCol + 1, kRow + 11, 43), "Do you want to set graph postion? (Y/N) => ")
            << c.kept;
        EXPECT_EQ(d.display.PresentedCursor().column, kCol + 44) << c.kept;
        EXPECT_EQ(d.p.print.ModeText, c.modeText);
        EXPECT_EQ(d.p.print.LeftMargin, c.left) << c.kept;
        EXPECT_EQ(d.p.print.TopMargin, c.top) << c.kept;
        EXPECT_EQ(d.p.print.DensityCode, c.density) << c.kept;
    }
}

TEST(PrintDialogTest, SummaryShowsModeMarginsAndThePieNote) {
    DialogRun d("2<Enter>N");
    d.Run();
    ASSERT_FALSE(d.finished);
    EXPECT_EQ(d.Shown(5, 5, 7), " PRINT ");
    // The title " PRINT " fills columns 5 to 11, so the mode text continues it at column 12 on the
    // same frame row.
    EXPECT_EQ(d.Shown(12, 5, 36), "using LANDSCAPE MODE on an EPSON FX ");
    EXPECT_EQ(d.ShownAttr(12, 5), 0x70);
    EXPECT_EQ(d.Shown(6, 17, 43), " Esc to Return " + kBars + " Any other to Display ");
    EXPECT_EQ(d.ShownAttr(6, 17), 0x70);
    const int r = kRow + 1;
    EXPECT_EQ(d.Shown(4, r, 54),
              " You are set for LANDSCAPE MODE on an EPSON FX " + std::string(7, ' '));
    EXPECT_EQ(d.Shown(4, r + 1, 48), " with a Left Margin of 8 and a Top Margin of 11.");
    EXPECT_EQ(d.Shown(4, r + 2, 50), " If that is not correct, press Esc now.  Any other");
    EXPECT_EQ(d.Shown(4, r + 4, 50), " that display -- ENTER will print, Esc will abort.");
    EXPECT_EQ(d.Shown(4, r + 5, 54), std::string(54, ' '));
    EXPECT_EQ(d.Shown(4, r + 6, 52), " SPECIAL NOTE ABOUT PIES ON AN HP LASERJET: To print");
    EXPECT_EQ(d.Shown(4, r + 9, 53), " may put text in a \"wrong\" relative position.  Adjust");
    EXPECT_EQ(d.Shown(4, r + 10, 51), " if needed before actually executing the print job.");
    EXPECT_EQ(d.ShownAttr(4, r + 10), 0x50);
    // The last line has 51 characters from column 4 on, so the cursor waits directly behind it, on
    // the window's last interior row.
    EXPECT_EQ(d.display.PresentedCursor().column, 4 + 51);
    EXPECT_EQ(d.display.PresentedCursor().row, r + 10);
}

TEST(PrintDialogTest, ConfirmationSetsTheFourFlags) {
    struct Case {
        const char* keys;
        char mode;
        int left, top, density;
    };
    // Only Y or y opens the margin fields; Enter or another key at the question keeps the
    // defaults. In "1<Enter>Y123<Enter><Enter>x" the 3 is dropped, leaving 12, and the bare Enter
    // keeps the top margin of 0. In "4<Enter>Y<Enter>0<Enter>x" the left margin stays 5 while the
    // typed 0 replaces 13. In "3<Enter>ya<F1>/7<Enter>b9<Enter>x" the a, F1, / and b are ignored,
    // which gives 7 and 9.
    const Case cases[] = {
        {"2<Enter>N ", '2', 8, 11, 0},
        {"<Enter>n<Enter>", '1', 4, 0, 6},
        {"3<Enter><Enter>x", '3', 9, 0, 6},
        {"4<Enter><F1><F1>", '4', 5, 13, 0},  // a function key is one whole answer
        {"1<Enter>Y123<Enter><Enter>x", '1', 12, 0, 6},
        {"4<Enter>Y<Enter>0<Enter>x", '4', 5, 0, 0},
        {"3<Enter>ya<F1>/7<Enter>b9<Enter>x", '3', 7, 9, 6},
    };
    for (const Case& c : cases) {
        DialogRun d(c.keys);
        d.Run();
        ExpectClosedCleanly(d, c.keys);
        EXPECT_TRUE(d.AllFlags()) << c.keys;
        // Printing leaves the menus and the main loop through the other flags; it must not look
        // like a request to quit the program.
        EXPECT_FALSE(d.p.flags.QuitRequested);
        EXPECT_EQ(d.p.run.PrintMode, c.mode) << c.keys;
        EXPECT_EQ(d.p.print.LeftMargin, c.left) << c.keys;
        EXPECT_EQ(d.p.print.TopMargin, c.top) << c.keys;
        EXPECT_EQ(d.p.print.DensityCode, c.density) << c.keys;
        EXPECT_EQ(d.p.print.LineSpacing, 8) << c.keys;
        EXPECT_EQ(d.display.KeysRead(), ParseKeyScript(c.keys).size()) << c.keys;
        EXPECT_EQ(d.Beeps(), 0) << c.keys << ": margin fields ignore other keys silently";
    }
}

TEST(PrintDialogTest, MarginEntryShowsItsTextsAndTheDefaults) {
    DialogRun d("1<Enter>Y");
    d.Run();
    ASSERT_FALSE(d.finished);
    EXPECT_EQ(d.Shown(12, 5, 35), "using PORTRAIT MODE on an EPSON FX ");
    EXPECT_EQ(d.Shown(6, 17, 43), " Input number then ENTER  or  Esc to Abort ");
    EXPECT_EQ(d.ShownAttr(6, 17), 0x70);
    const int r = kRow + 1;
    EXPECT_EQ(d.Shown(4, r, 49), " Setting the position of the graph on the page is");
    EXPECT_EQ(d.Shown(4, r + 8, 52), " the page and LANDSCAPE centers on the entire page).");
    EXPECT_EQ(d.Shown(4, r + 9, 25), "        Left Margin => 4 ");
    EXPECT_EQ(d.Shown(4, r + 10, 25), "        Top  Margin => 0 ");
    // The first field is the left margin, and the cursor stands on the first digit of its default,
    // so typing overwrites the 4.
    EXPECT_EQ(d.display.PresentedCursor().column, kCol + 24);
    EXPECT_EQ(d.display.PresentedCursor().row, kRow + 10);
}

TEST(PrintDialogTest, MarginFieldKeepsTwoDigitsOverTheDefault) {
    DialogRun d("2<Enter>Y123");
    d.Run();
    ASSERT_FALSE(d.finished);
    // The default 8 gives way to the typed 12, the 3 finds no room, and the cells after the number
    // are blank.
    EXPECT_EQ(d.Shown(kCol + 24, kRow + 10, 16), "12" + std::string(14, ' '));
    EXPECT_EQ(d.display.PresentedCursor().column, kCol + 26);

    // The second field shows its default until typed into.
    DialogRun next("2<Enter>Y123<Enter>");
    next.Run();
    EXPECT_EQ(next.Shown(kCol + 24, kRow + 11, 3), "11 ");
    EXPECT_EQ(next.display.PresentedCursor().row, kRow + 11);
    EXPECT_EQ(next.display.PresentedCursor().column, kCol + 24);
    // The left margin is stored when its own Enter is pressed, not at the final confirmation: this
    // run is still in the second field.
    EXPECT_EQ(next.p.print.LeftMargin, 12);
}

TEST(PrintDialogTest, MarginsGoBackToTheModesDefaultsNextTime) {
    DialogRun d("3<Enter>Y55<Enter>66<Enter>x");
    d.Run();
    ASSERT_TRUE(d.AllFlags());
    EXPECT_EQ(d.p.print.LeftMargin, 55);
    EXPECT_EQ(d.p.print.TopMargin, 66);
    // The first run set all four flags; without clearing them the AnyFlag check below would fail
    // whatever the second run did.
    d.p.flags = MainLoopState{};
    d.display.AddKeys(ParseKeyScript("<Enter>N<Esc>"));
    d.Run();
    EXPECT_TRUE(d.finished);
    EXPECT_FALSE(d.AnyFlag());
    // The kept mode is still 3, so its defaults 9 and 0 replace 55 and 66, even though this run
    // ends with Esc.
    EXPECT_EQ(d.p.print.LeftMargin, 9);
    EXPECT_EQ(d.p.print.TopMargin, 0);
}

TEST(PrintDialogTest, PrinterNotReadyShowsTheRedWindowAndFallingTones) {
    DialogRun d("2<Enter>", Printer::NotReady);
    d.p.print.LeftMargin = 77;
    d.Run();
    ASSERT_FALSE(d.finished);
    EXPECT_EQ(d.Shown(10, 7, 1), "\xC9");
    // The frame has the text's attribute 0x4F, white on red, with the high bit added.
    EXPECT_EQ(d.ShownAttr(10, 7), 0xCF);
    EXPECT_EQ(d.Shown(12, 7, 28), " YOUR PRINTER IS NOT READY! ");
    EXPECT_EQ(d.Shown(11, 8, 34), std::string(34, ' '));
    EXPECT_EQ(d.Shown(11, 9, 32), " You need to correct the problem");
    EXPECT_EQ(d.ShownAttr(11, 9), 0x4F);
    EXPECT_EQ(d.Shown(11, 10, 31), " before you can print anything.");
    EXPECT_EQ(d.Shown(11, 12, 33), "                Press any key ...");
    // The only sounds: four falling tones of 100 ms, then silence.
    const auto& tones = d.display.Tones();
    // Five events for four tones: the last, with frequency 0, is the one that turns the sound off.
    // Times are taken from the first event because its own start is not fixed.
    ASSERT_EQ(tones.size(), 5u);
    const std::int64_t t = tones.front().atMs;
    EXPECT_EQ(tones,
              (std::vector<ToneEvent>{
                  {t, 4000}, {t + 100, 3000}, {t + 200, 2000}, {t + 300, 1000}, {t + 400, 0}}));

    DialogRun closed("2<Enter>x", Printer::NotReady);
    closed.p.print.LeftMargin = 77;
    closed.Run();
    ExpectClosedCleanly(closed, "2<Enter>x");
    EXPECT_FALSE(closed.AnyFlag());
    EXPECT_EQ(closed.p.print.LeftMargin, 77);  // left as it was
    // Shows the order of the steps: Enter on mode 2 has already set its density of 0, but the
    // printer check comes before the margins are filled in, so 77 survives.
    EXPECT_EQ(closed.p.print.DensityCode, 0);
}

}  // namespace
}  // namespace charvo
