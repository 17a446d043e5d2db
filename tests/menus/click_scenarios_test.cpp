// Clicks from start-up against the keys they stand for: each pair must reach
// the same screen, the same document and the same place in the menus.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/chart_document.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::HeadlessRun;

// What a script leaves behind, copied out of the program so that it can be compared after the run
// is gone. The exit code is part of it, so a click that ends the program differs from one that
// does not.
struct Reached {
    TextScreen screen;
    std::string path;
    int topMenu = 0;
    int windows = 0;
    std::string document;
    int code = 0;
};

// Starts a program of its own for each script, so no open menu, stored value or highlight carries
// over from one script to the next.
Reached RunScript(const std::string& script) {
    HeadlessRun run(script);
    Reached r;
    r.code = run.Run();
    const Program& p = *run.program;
    r.screen = p.console.screen;
    // Made into a string of its own, as a view would point into the program, which ends with this
    // function.
    r.path = std::string(p.menus.ContextPath.view());
    r.topMenu = p.menus.CurrentTopMenu;
    r.windows = p.windows.WindowCount;
    for (int line = 1; line <= kStoreLines; ++line)
        r.document += std::string(StoreText(p.doc, line)) + "\n";
    return r;
}

// `what` is more than a label for failures: the second test looks cases up by this exact text, so
// a case that is renamed there has to be renamed here, and the other way round.
struct ClickCase {
    const char* what;
    const char* clicks;
    const char* keys;
};

// Start-up leaves the Files pull-down open; coordinates count from 0,0.
const ClickCase kCases[] = {
    {"bar: ChartType", "<Click 5,0>", "<Esc>C"},
    {"bar: Data", "<Click 18,0>", "<Esc>D"},
    {"bar: Titles", "<Click 24,0>", "<Esc>T"},
    {"bar: Notes", "<Click 35,0>", "<Esc>N"},
    {"bar: Enhancements", "<Click 41,0>", "<Esc>E"},
    {"bar: View", "<Click 58,0>", "<Esc>V"},
    {"bar: Files, the one open", "<Click 63,0>", "<Esc>F"},
    {"bar: Quit", "<Click 72,0>", "<Esc>Q"},
    {"bar from the menu bar", "<Esc><Click 5,0>", "<Esc>C"},
    {"bar from the Data Screen", "<Esc><Esc><Click 41,0>", "<Esc><Esc>/E"},
    {"between titles on the bar", "<Esc><Click 2,0>", "<Esc>"},
    {"pull-down command", "<Esc>C<Click 10,4>", "<Esc>CC"},
    {"pull-down sub-menu", "<Esc>D<Click 17,2>", "<Esc>DV"},
    {"pull-down input area", "<Esc>E<Click 43,2>", "<Esc>EB"},
    {"sub-menu command", "<Esc>DV<Click 30,4>", "<Esc>DV2"},
    {"another item of the pull-down under a sub-menu", "<Esc>DV<Click 17,3>", "<Esc>DV<Esc>N"},
    {"a title of the bar from a sub-menu", "<Esc>DV<Click 72,0>", "<Esc>DV<Esc><Esc>Q"},
    {"the frame of a pull-down", "<Esc>C<Click 3,1>", "<Esc>C"},
    {"outside the open pull-down", "<Click 40,12>", "<Esc>"},
    {"outside a sub-menu", "<Esc>DV<Click 60,20>", "<Esc>DV<Esc>"},
    {"outside the menu bar", "<Esc><Click 40,12>", "<Esc><Esc>"},
    {"legend: F1 in a pull-down", "<Click 3,23>", "<F1>"},
    {"legend: ESC in a sub-menu", "<Esc>DV<Click 20,23>", "<Esc>DV<Esc>"},
    {"legend: CR in the menu bar", "<Esc><Right><Click 62,23>", "<Esc><Right><Enter>"},
    {"legend: the part that names no key", "<Esc><Click 40,23>", "<Esc>"},
    {"legend: F3 on the Data Screen", "<Esc><Esc><Click 70,23>", "<Esc><Esc><F3>"},
    {"legend: / on the Data Screen", "<Esc><Esc><Click 36,23>C", "<Esc><Esc>/C"},
    {"help closes on a click", "<F1><Click 40,12>", "<F1><Esc>"},
    {"wheel in a pull-down", "<Esc>C<Wheel down><Wheel down><Wheel up>", "<Esc>C<Down><Down><Up>"},
    {"shifted wheel in a pull-down", "<Esc>C<S-Wheel down>", "<Esc>C<PgDn>"},
    {"wheel on the menu bar means nothing", "<Esc><Wheel down>", "<Esc>"},
    {"other buttons and releases mean nothing", "<Release 5,0><Drag 5,0>", ""},
    // The Data Screen and INPUT DATA MODE (set 2 of item 3 is at 27,7).
    {"wheel on the Data Screen", "<Esc><Esc><Wheel down><Wheel down><S-Wheel down>",
     "<Esc><Esc><Down><Down><PgDn>"},
    {"a single click on a cell means nothing", "<Esc><Esc><Click 29,7>", "<Esc><Esc>"},
    {"double click on a cell", "<Esc><Esc><DoubleClick 29,7>12<Enter>",
     "<Esc><Esc><F3><Right><Right><Down><Down>12<Enter>"},
    {"double click on a set label", "<Esc><Esc><DoubleClick 60,3>Q3",
     "<Esc><Esc><F3><Right><Right><Right><Right><Right><Up>Q3"},
    {"double click on a name, scrolled", "<Esc><Esc><PgDn><DoubleClick 8,19>Z",
     "<Esc><Esc><PgDn><F3><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
     "<Down><Down><Down>Z"},
    {"click on a field in INPUT DATA MODE", "<Esc><Esc><F3>7<Click 70,13>8<Click 9,5>N",
     "<Esc><Esc><F3>7<Right><Right><Right><Right><Right><Right><Down><Down><Down><Down><Down>"
     "<Down><Down><Down>8<Left><Left><Left><Left><Left><Left><Up><Up><Up><Up><Up><Up><Up><Up>N"},
    {"the grid between fields", "<Esc><Esc><F3><Click 16,8>5", "<Esc><Esc><F3>5"},
    {"wheel in INPUT DATA MODE", "<Esc><Esc><F3><Wheel down><S-Wheel down>4",
     "<Esc><Esc><F3><Down><PgDn>4"},
    {"a title of the bar in INPUT DATA MODE", "<Esc><Esc><F3>9<Click 58,0>", "<Esc><Esc><F3>9/V"},
    // Forms and dialogs opened from the menus.
    {"outside an input area, even on the menu beneath", "<Esc>EB<Click 43,3>", "<Esc>EB<Esc>"},
    {"a line of a Multiple Entry form", "<Esc>DV1<Click 48,6>5<Enter>",
     "<Esc>DV1<Down><Down>5<Enter>"},
    {"wheel in a Multiple Entry form", "<Esc>DV1<Wheel down>5<Enter>", "<Esc>DV1<Down>5<Enter>"},
    {"the pull-down beneath a dialog", "G<Click 64,3><Click 64,4>", "G"},
    {"any click leaves the chart", "<Esc>VG<Click 40,12>", "<Esc>VGx"},
    {"the wheel on the chart is no key", "<Esc>VG<Wheel down>", "<Esc>VG"},
};

// Runs both scripts of a case from start-up and compares the ends, not the steps between. The
// checks go on after a failure, so one wrong click shows at once whether the screen, the path, the
// windows or the document went astray.
TEST(ClickScenarioTest, AClickReachesWhatItsKeysReach) {
    for (const ClickCase& c : kCases) {
        const Reached clicked = RunScript(c.clicks);
        const Reached typed = RunScript(c.keys);
        EXPECT_EQ(clicked.screen, typed.screen) << c.what;
        EXPECT_EQ(clicked.path, typed.path) << c.what;
        // Compared besides the screen because two places can look alike while the menus stand
        // differently; the next key would then act differently.
        EXPECT_EQ(clicked.topMenu, typed.topMenu) << c.what;
        EXPECT_EQ(clicked.windows, typed.windows) << c.what;
        EXPECT_EQ(clicked.document, typed.document) << c.what;
        EXPECT_EQ(clicked.code, typed.code) << c.what;
    }
}

// The keys themselves must lead somewhere, or the table proves nothing.
TEST(ClickScenarioTest, EachCaseMovesAwayFromTheStart) {
    // Cases whose keys end on the screen they began with: Files closed and opened again, help
    // opened and closed, and no keys at all.
    const std::set<std::string> staying = {"bar: Files, the one open", "help closes on a click",
                                           "other buttons and releases mean nothing"};
    // Cases whose keys are just two Esc, which leave the Files pull-down and then the menu bar.
    // For these the Data Screen is the right end, not a sign that a later key was lost.
    const std::set<std::string> onDataScreen = {"outside the menu bar",
                                                "a single click on a cell means nothing"};
    // Many scripts begin with these two keys. Comparing with their result shows whether the keys
    // after them did something too.
    const Reached dataScreen = RunScript("<Esc><Esc>");
    const Reached start = RunScript("");
    for (const ClickCase& c : kCases) {
        const Reached typed = RunScript(c.keys);
        // Holds in both directions: a listed case must look like the start and an unlisted one
        // must not. A new case that ends where it began therefore fails until its name is added to
        // the list.
        EXPECT_EQ(typed.screen == start.screen, staying.count(c.what) == 1) << c.what;
        // The same rule against the Data Screen. Only the typed keys are run here, as the test
        // above has tied the clicks to them.
        EXPECT_EQ(typed.screen == dataScreen.screen, onDataScreen.count(c.what) == 1) << c.what;
    }
}

}  // namespace
}  // namespace charvo
