// Closing the window types the Quit menu keys. From wherever the program is
// (menus, input areas, forms, dialogs, help, the chart) they bring up the Quit
// menu on "Stay" and change neither the document nor any file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/window/window_keys.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"
#include "support/same_document.h"

namespace charvo {
namespace {

using test::Doc;
using test::FilesIn;
using test::HeadlessRun;
using test::SameDocument;
using test::TempDir;

const std::string kSales = Doc::Empty()
                               .Type(ChartType::VerticalBar)
                               .Value(1, 1, "12.5")
                               .Name(1, "North")
                               .Title(Title::First, "SALES 2026")
                               .Bytes();

struct Place {
    const char* name;
    const char* keys;    // from the start with SALES, where the View menu is open
    const char* marker;  // text on the screen there; none: the chart is shown
    bool typed;          // the place has the user's typing in it (Esc drops or keeps it, as always)
};

const Place kPlaces[] = {
    {"View menu at start", "", "Graph", false},
    {"Data Screen", "<Esc><Esc>", "F2-pull", false},
    {"menu bar", "<Esc>", " hilite", false},
    {"help on the Data Screen", "<Esc><Esc><F1>", "Help for", false},
    {"Data Input Area in a sub-menu of a sub-menu", "<Esc>eCRT", "Currently:", false},
    {"help over that input area", "<Esc>eCRT<F1>", "Help for \"Top\"", false},
    {"the error line of an input area", "<Esc>eCL1.2.3<Enter>", "ERROR:", true},
    {"input area left with F2, Data Screen", "<Esc>eCRT<F2>", "F2-pull", false},
    {"input area reopened by the replay", "<Esc>eCRT<F2><F2>", "Currently:", false},
    {"title text area, typing", "<Esc>tTTab", "DEL-null", false},
    {"help over the title text area", "<Esc>tTTab<F1>", "F1-return", false},
    {"Multiple Entry", "<Esc>dV1", "NUMLOCK", false},
    {"set label entry, typing", "<Esc>dV1Lxy", "xy", false},
    {"Multiple Entry, typing",
     "<Esc>dV1"
     "4",
     "NUMLOCK", true},
    {"INPUT DATA MODE, typing", "<Esc><Esc><F3>ab", "INPUT DATA MODE", true},
    {"save-order viewer", "<Esc><Esc><F6>", "Esc to Exit", false},
    {"Save dialog, name typed", "<Esc>fsAB", "file name to save to", false},
    {"Reset question", "<Esc>fr", "Reset?", false},
    {"directory browser", "<Esc>fd", "DIRECTORY", false},
    {"print dialog", "p", "PORTRAIT", false},
    {"chart on the graphics screen", "g", "", false},
    {"print dialog, position question", "p<Enter>", "graph postion", false},
    {"print dialog, last word", "p<Enter><Enter>", "Any other to Display", false},
    {"chart waiting for Enter to print", "p<Enter><Enter><Enter>", "", false},
    {"Quit menu already open", "<Esc>q", "Stay", false},
};

bool ScreenHas(const HeadlessRun& run, const Place& place) {
    for (int row = 1; row <= kScreenRows; ++row)
        if (run.Row(row).find(place.marker) != std::string::npos) return true;
    return false;
}

TEST(WindowClose, QuitMenuKeysOpenTheQuitMenuFromAnywhere) {
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        dir.Write("SALES.CVO", kSales);
        // The keys lead where the place says.
        HeadlessRun there(place.keys, dir.path());
        ASSERT_EQ(there.Run("SALES"), 3);
        if (*place.marker != 0) {
            ASSERT_TRUE(ScreenHas(there, place));
        } else {
            ASSERT_GE(there.display.GraphicsPresentCount(), 1);
        }

        HeadlessRun closed(place.keys, dir.path());
        closed.display.AddKeys(window::QuitMenuKeys());
        ASSERT_EQ(closed.Run("SALES"), 3);
        // The Quit pull-down, on "Stay", with its title lit on the menu bar.
        EXPECT_EQ(closed.Text(72, 1, 4), "Quit");
        EXPECT_EQ(closed.Attr(73, 1), 0x74);
        EXPECT_EQ(closed.Text(71, 3, 6), " Stay ");
        EXPECT_EQ(closed.Text(71, 4, 6), " Quit ");
        EXPECT_EQ(closed.Attr(74, 3), 0x4F);
        EXPECT_EQ(closed.Attr(74, 4), 0x74);
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"SALES.CVO"});
        EXPECT_EQ(test::ReadBytes(dir.path() / "SALES.CVO"), kSales);
        if (!place.typed) {
            EXPECT_TRUE(SameDocument(closed.program->doc, there.program->doc));
        }

        // And Quit from there ends the program as Quit does.
        HeadlessRun quit(place.keys, dir.path());
        quit.display.AddKeys(window::QuitMenuKeys());
        quit.display.AddKeys({KeyEvent{false, 'q'}});
        EXPECT_EQ(quit.Run("SALES"), 0);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace charvo
