// Key scripts through the menus, from start-up, with the document and the
// screen checked afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "menus/key_legends.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::Doc;
using test::HeadlessRun;
using test::TempDir;

// Runs `keys` from start-up; with a document's bytes the program starts on
// it (and so with the View menu open instead of Files).
struct Scenario {
    explicit Scenario(const std::string& keys, const std::optional<std::string>& document = {})
        : run(keys, dir.path()) {
        if (document) {
            dir.Write("DOC.CVO", *document);
            code = run.Run("DOC");
        } else {
            code = run.Run();
        }
    }
    Program& p() { return *run.program; }
    std::string Legend() { return run.Text(2, 24, 78); }
    std::string Error() { return run.Text(2, 24, 44); }

    TempDir dir;
    HeadlessRun run;
    int code = 0;
};

// Leaves the Files menu that start-up opens, so each script starts on the menu bar.
const std::string kBar = "<Esc>";

TEST(MenuScenarioTest, StartUpReplaysOpenFilesOrView) {
    Scenario none("");
    EXPECT_EQ(none.p().menus.CurrentTopMenu, TopMenu::Files);
    EXPECT_EQ(none.Legend(), KeyLegends()[3]);
    EXPECT_EQ(none.p().menus.ContextPath, "f");  // a replay leaves the path as it was

    Scenario loaded("", Doc::Empty().Bytes());
    EXPECT_EQ(loaded.p().menus.CurrentTopMenu, TopMenu::View);
    EXPECT_EQ(loaded.run.Text(58, 3, 5), "Graph");

    // Esc closes the pull-down and empties the path; Esc leaves; Esc opens only the bar.
    Scenario backOut("<Esc><Esc><Esc>");
    EXPECT_TRUE(backOut.p().menus.ContextPath.empty());
    EXPECT_EQ(backOut.p().windows.WindowCount, 1);
    EXPECT_EQ(backOut.Legend(), KeyLegends()[2]);
}

TEST(MenuScenarioTest, ChartTypeChoice) {
    // Enter on the marked type: nothing is dispatched and the menu stays open.
    Scenario same(kBar + "c<Enter>");
    EXPECT_EQ(same.p().doc[slots::ChartTypeLetter], "A");
    EXPECT_EQ(same.p().windows.WindowCount, 2);
    EXPECT_EQ(same.p().menus.CurrentTopMenu, TopMenu::ChartType);

    // "I. Pie" by its letter: stored, the pass ends, the View menu opens by itself.
    Scenario pie(kBar + "ci");
    EXPECT_EQ(pie.p().doc[slots::ChartTypeLetter], "I");
    EXPECT_EQ(pie.p().menus.CurrentTopMenu, TopMenu::View);
    EXPECT_EQ(pie.p().menus.TopMenus[TopMenu::Enhancements].itemCount, 10);
    EXPECT_EQ(pie.run.Text(4, 22, 17), "Chart Type :  Pie");
    EXPECT_EQ(pie.run.Text(58, 3, 5), "Graph");
}

TEST(MenuScenarioTest, HighlightMoves) {
    // Chart Limits: Down from Platform Depth skips both label lines to Low, and back.
    Scenario limits(kBar + "ec<Down><Down><Down><Down><Down>");
    EXPECT_EQ(limits.p().menus.SubMenus[SubMenu::ChartLimits].highlightedItem, 1);
    Scenario up(kBar + "ec<Up>");
    EXPECT_EQ(up.p().menus.SubMenus[SubMenu::ChartLimits].highlightedItem, 5);
    // Left and Right wrap between Quit and ChartType in a pull-down.
    Scenario left(kBar + "c<Left>");
    EXPECT_EQ(left.p().menus.CurrentTopMenu, TopMenu::Quit);
    Scenario right(kBar + "q<Right>");
    EXPECT_EQ(right.p().menus.CurrentTopMenu, TopMenu::ChartType);
    // From Files, the last but one, Right opens Quit (on Stay), and one
    // more Right wraps round to ChartType.
    Scenario filesRight(kBar + "f<Right>");
    EXPECT_EQ(filesRight.p().menus.CurrentTopMenu, TopMenu::Quit);
    EXPECT_NE(filesRight.run.Text(1, 3, 80).find("Stay"), std::string::npos);
    Scenario twice(kBar + "f<Right><Right>");
    EXPECT_EQ(twice.p().menus.CurrentTopMenu, TopMenu::ChartType);
    // In a sub-menu they do nothing.
    Scenario inSub(kBar + "dv<Left><Right>");
    EXPECT_EQ(inSub.p().menus.CurrentTopMenu, TopMenu::Data);
    EXPECT_EQ(inSub.p().windows.WindowCount, 3);
}

TEST(MenuScenarioTest, NotesSubMenuStandsLevelWithItsItem) {
    Scenario s(kBar + "n3");
    EXPECT_EQ(s.p().menus.SubMenus[SubMenu::NoteItems].topRow, 5);
    EXPECT_EQ(s.run.Text(45, 5, 1), "\xDA");
    EXPECT_EQ(s.run.Text(48, 6, 4), "Text");
}

TEST(MenuScenarioTest, QuitMenuAlwaysOpensOnStay) {
    Scenario s(kBar + "q<Down><Esc><Esc><Esc>q");
    EXPECT_EQ(s.p().menus.TopMenus[TopMenu::Quit].highlightedItem, 1);
    // Stay does nothing and keeps the menu open.
    Scenario stay(kBar + "qs");
    EXPECT_EQ(stay.p().windows.WindowCount, 2);
    EXPECT_EQ(stay.Legend(), KeyLegends()[3]);
}

TEST(MenuScenarioTest, QuitEndsWithCodeZeroAndRestoresTheScreen) {
    Scenario s(kBar + "qq");
    EXPECT_EQ(s.code, 0);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(s.run.Row(row), std::string(80, ' ')) << row;
}

TEST(MenuScenarioTest, PopAndReplayReturnToTheSameInputArea) {
    // F2 in the Text area of note 2; Esc on the Data Screen replays N, 2, T.
    Scenario popped(kBar + "n2t<F2>");
    EXPECT_EQ(popped.p().menus.ContextPath, "n2T");
    EXPECT_EQ(popped.p().windows.WindowCount, 1);
    Scenario back(kBar + "n2t<F2><Esc>");
    EXPECT_EQ(back.p().windows.WindowCount, 4);
    EXPECT_EQ(back.p().menus.TopMenus[TopMenu::Notes].highlightedItem, 2);
    EXPECT_EQ(back.run.Text(14, 21, 11), "Enter text:");
    // Typing into it now stores note 2's text.
    Scenario typed(kBar + "n2t<F2><Esc>Hello<Enter>");
    EXPECT_EQ(typed.p().doc.Slot40[7], "Hello");
}

TEST(MenuScenarioTest, LowIsAppliedToLowAfterVisitingRoom) {
    Scenario s(kBar + "ecr<Esc><Home>l42<Enter>");
    EXPECT_EQ(s.p().doc[slots::LowLimit], "42");
    EXPECT_EQ(s.p().doc[slots::RoomSize(Room::Top)], "45");
}

// Settings typed into input areas: the slot afterwards, or the error shown.
TEST(MenuScenarioTest, SettingEntries) {
    struct Case {
        const char* keys;
        std::function<std::string(Program&)> slot;
        const char* expected;
        int error;  // 0: no error line
    };
    const auto bg = [](Program& p) { return p.doc[slots::BackgroundColor].str(); };
    const auto outlineColor = [](Program& p) {
        return p.doc[slots::LineColor(ChartLine::Outline)].str();
    };
    const auto firstFont = [](Program& p) { return p.doc[slots::TitleFont(Title::First)].str(); };
    const auto firstSize = [](Program& p) { return p.doc[slots::TitleSize(Title::First)].str(); };
    const auto firstColor = [](Program& p) { return p.doc[slots::TitleColor(Title::First)].str(); };
    const auto roomTop = [](Program& p) { return p.doc[slots::RoomSize(Room::Top)].str(); };
    const auto step = [](Program& p) { return p.doc[slots::StepSize].str(); };
    const auto low = [](Program& p) { return p.doc[slots::LowLimit].str(); };
    const auto high = [](Program& p) { return p.doc[slots::HighLimit].str(); };
    const auto depth = [](Program& p) { return p.doc[slots::PlatformDepth].str(); };
    const auto title = [](Program& p) { return p.doc.Slot40[1].str(); };
    const auto exist = [](Program& p) {
        return p.doc[slots::LineExists(ChartLine::Outline)].str();
    };
    const Case cases[] = {
        {"eb16<Enter>", bg, " 0", 1},
        {"eb12<Enter>", bg, "12", 0},
        {"eoc16<Enter>", outlineColor, "16", 0},
        {"tff7<Enter>", firstFont, "7", 0},
        {"tfs5<Enter>", firstSize, "1", 2},
        {"tfs4<Enter>", firstSize, "4", 0},
        {"tfc-3<Enter>", firstColor, "15", 1},
        {"ecrt-5<Enter>", roomTop, " 45", 5},
        {"ecrt1234<Enter>", roomTop, "123", 0},  // the fourth digit is ignored
        {"ecs0<Enter>", step, "0", 0},
        {"ecs-1<Enter>", step, "0", 5},
        {"ecl1e<Enter>", low, "0", 9},
        {"ecl12.50<Enter>", low, "12.5", 0},
        {"ecl100<Enter>", low, "100", 0},
        {"ecl-.5<Enter>", low, "-0.5", 0},
        {"ech120000000<Enter>", high, "120000000", 0},
        {"ech1234567890<Enter>", high, "0", 9},  // would not fit its slot
        {"ecp1234<Enter>", depth, " 60", 10},    // more than its three characters hold
        {"ecp999<Enter>", depth, "999", 0},
        {"ecp-1<Enter>", depth, " 60", 5},
        {"ecp0<Enter>", depth, "  0", 0},
        {"tftAbc/d<Enter>", title, "Abc/d", 0},
        {"eoe<Del><Enter>", exist, "Y", 3},
        {"eoen<Enter>", exist, "n", 0},
    };
    for (const Case& c : cases) {
        Scenario s(kBar + c.keys);
        EXPECT_EQ(c.slot(s.p()), c.expected) << c.keys;
        const std::string errorLine = s.Error();
        if (c.error == 0) {
            EXPECT_NE(errorLine.substr(0, 6), "ERROR:") << c.keys;
        } else {
            EXPECT_EQ(errorLine, "ERROR: " + s.p().menus.ErrorTexts[c.error]) << c.keys;
            EXPECT_EQ(s.run.Attr(2, 24), 0x74) << c.keys;
        }
    }
}

TEST(MenuScenarioTest, PieSizeUpTo150Percent) {
    struct Case {
        const char* size;
        const char* stored;
        int error;
    };
    for (const Case c : {Case{"150", "150", 0}, Case{"151", "100", 6}, Case{"0", "  0", 0}}) {
        // The pie's Enhancements menu: its Size area takes a percentage.
        std::string keys = kBar + "ci";
        keys += kBar;
        keys += "es";
        keys += c.size;
        keys += "<Enter>";
        Scenario s(keys);
        EXPECT_EQ(s.p().doc[slots::PieSize].str(), c.stored) << c.size;
        if (c.error == 0) {
            EXPECT_NE(s.Error().substr(0, 6), "ERROR:") << c.size;
        } else {
            EXPECT_EQ(s.Error(), "ERROR: " + s.p().menus.ErrorTexts[c.error]) << c.size;
        }
    }
}

TEST(MenuScenarioTest, TitleClearedWithDelThenEnter) {
    Scenario s(kBar + "tftHi<Enter>t<Del><Enter>");
    EXPECT_TRUE(s.p().doc.Slot40[1].empty());
}

TEST(MenuScenarioTest, ErrorToneRepeatsUntilEsc) {
    Scenario s(kBar + "eb16<Enter>xy<Esc><BS><BS>7<Enter>");
    EXPECT_EQ(s.p().doc[slots::BackgroundColor], " 7");
    int tones400 = 0;
    for (const ToneEvent& t : s.run.display.Tones())
        tones400 += t.hertz == 400;
    EXPECT_EQ(tones400, 3);  // once at once, then with x and y (Esc ends it)
}

TEST(MenuScenarioTest, PieSettings) {
    const std::string pieDoc = Doc::Empty().Set(slots::ChartTypeLetter, "I").Bytes();
    Scenario relationship("<Esc>ery<Enter>", pieDoc);
    EXPECT_EQ(relationship.p().doc[slots::PieRelationship], "y");
    Scenario wrongLetter("<Esc>erx<Enter>", pieDoc);
    EXPECT_EQ(wrongLetter.p().doc[slots::PieRelationship], "");
    EXPECT_EQ(wrongLetter.Error(), "ERROR: " + wrongLetter.p().menus.ErrorTexts[3]);
    Scenario loneMinus("<Esc>es-<Enter>", pieDoc);
    EXPECT_EQ(loneMinus.p().doc[slots::PieSize], "  0");  // rewritten when the area opened
    EXPECT_EQ(loneMinus.Error(), "ERROR: " + loneMinus.p().menus.ErrorTexts[6]);
    Scenario side("<Esc>eanbb<Enter>", pieDoc);
    EXPECT_EQ(side.p().doc[slots::PieNamePlacement], "b");
    EXPECT_EQ(side.p().doc[slots::AnnotationMode(Annotation::Labels)], "4");
    Scenario percentages("<Esc>eapi", pieDoc);
    EXPECT_EQ(percentages.p().doc[slots::AnnotationMode(Annotation::Percentages)], "2");
}

TEST(MenuScenarioTest, AnnotationModeAndOpeningRewritesTheSlot) {
    Scenario both(kBar + "ealb");
    EXPECT_EQ(both.p().doc[slots::AnnotationMode(Annotation::Labels)], "4");
    EXPECT_EQ(both.p().menus.SubMenus[SubMenu::LabelsMode].markedItem, 4);
    Scenario opened("<Esc>eb<Esc>", Doc::Empty().Set(slots::BackgroundColor, "3").Bytes());
    EXPECT_EQ(opened.p().doc[slots::BackgroundColor], " 3");
}

TEST(MenuScenarioTest, HotLetterAttributes) {
    // The Data pull-down: letters in 0x79 on 0x74, the bar's letter 0x4B.
    Scenario pull(kBar + "d");
    EXPECT_EQ(pull.run.Attr(19, 3), 0x4B);  // "Values" highlighted
    EXPECT_EQ(pull.run.Attr(20, 3), 0x4F);
    EXPECT_EQ(pull.run.Attr(19, 4), 0x79);  // "Names"
    EXPECT_EQ(pull.run.Attr(20, 4), 0x74);
    // Moved by cursor: green sub-menu letter 0x06; by its letter: 0x0C.
    Scenario byCursor(kBar + "dn<Down>");
    EXPECT_EQ(byCursor.run.Attr(29, 6), 0x06);
    EXPECT_EQ(byCursor.run.Attr(29, 5), 0x2C);
    // The menu bar after leaving: letters in 0x43.
    Scenario bar("<Esc><Esc>");
    EXPECT_EQ(bar.run.Attr(6, 1), 0x43);
    EXPECT_EQ(bar.run.Attr(7, 1), 0x4F);
}

TEST(MenuScenarioTest, HelpInMenusAndAreas) {
    Scenario room(kBar + "ecr<F1>");
    EXPECT_EQ(room.run.Text(16, 17, 17), "  Help for \"Room\"");
    EXPECT_EQ(room.run.Text(16, 18, 20), "This is an \"Invoke I");
    Scenario values(kBar + "eav<F1>");
    EXPECT_EQ(values.run.Text(16, 17, 21), "  Help for \"Values\"  ");
    EXPECT_EQ(values.run.Text(16, 18, 20), "This is a \"Direct Se");
    // In an area: after the help the cursor is back in the field.
    Scenario area(kBar + "n3t<F1><Esc>");
    const CursorState c = area.run.display.PresentedCursor();
    EXPECT_EQ(c.row, 21);
    EXPECT_EQ(c.column, 12 + 15);
    EXPECT_TRUE(c.Visible());
    Scenario toggle(kBar + "n3t<F1><F1>");
    EXPECT_EQ(toggle.p().windows.WindowCount, 4);
}

TEST(MenuScenarioTest, SlashReturnsToTheMenuBar) {
    Scenario s(kBar + "ecrt/");
    EXPECT_EQ(s.p().windows.WindowCount, 1);
    EXPECT_EQ(s.Legend(), KeyLegends()[2]);
    EXPECT_EQ(s.p().doc[slots::RoomSize(Room::Top)], " 45");
}

}  // namespace
}  // namespace charvo
