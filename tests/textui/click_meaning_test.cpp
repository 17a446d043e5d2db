#include <gtest/gtest.h>

#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "textui/console.h"
#include "textui/text_screen.h"

namespace charvo {
namespace {

// A screen that reads keys with a meaning for clicks on its first row.
struct ClickFixture : ::testing::Test {
    HeadlessDisplay display;
    Console con{display};
    void SetUp() override { ConsoleStart(con); }
    void Script(std::string_view script) { display.AddInput(ParseInputScript(script)); }
};

void FirstRowIsX(const MouseEvent& m, std::vector<KeyEvent>& keys) {
    if (m.action == MouseAction::Press && m.row == 1) keys.push_back({false, 'x'});
    WheelKeys(m, keys);
}

TEST_F(ClickFixture, AClickIsTheKeysItMeansAndNothingElse) {
    Script("<Click 5,0><Click 5,3>a<Wheel down><S-Wheel up>");
    ClickScope scope(con, FirstRowIsX);
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'x'}));
    // The release, and the click where nothing is meant, are dropped.
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'a'}));
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{true, Scan::Down}));
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{true, Scan::PgUp}));
    EXPECT_THROW(ReadKeyEvent(con), NoMoreKeys);
}

TEST_F(ClickFixture, WithoutAScopeAClickMeansNothing) {
    Script("<Click 5,0><Wheel up>b");
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'b'}));
    {
        ClickScope scope(con, FirstRowIsX);
        EXPECT_NE(con.clicks, nullptr);
    }
    EXPECT_EQ(con.clicks, nullptr);
}

TEST_F(ClickFixture, KeyWaitingLooksPastMeaninglessEvents) {
    Script("<Click 5,3><Release 1,1>");
    EXPECT_FALSE(ConsoleKeyWaiting(con));
    Script("<Click 5,3><Click 5,0>");
    ClickScope scope(con, FirstRowIsX);
    EXPECT_TRUE(ConsoleKeyWaiting(con));
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'x'}));
}

TEST_F(ClickFixture, KeyCellsCountOnlyWhileTheRowShowsThem) {
    WriteAt(con.screen, "F1-help", 2, 24, 0x70);
    con.keyCells = {{24, 2, "F1-help", KeyEvent{true, Scan::F1}}};
    Script("<Click 1,23><Click 8,23><Click 1,23>");
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{true, Scan::F1}));
    // Past its end, and once the row says something else, it is no key.
    WriteAt(con.screen, "saving.", 2, 24, 0x70);
    display.AddKeys({{false, 'z'}});
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'z'}));
}

TEST_F(ClickFixture, OnlyTheLeftButtonClicks) {
    MouseEvent right;
    right.button = 3;
    right.row = 1;
    display.AddInput({InputEvent::Of(right)});
    display.AddKeys({{false, 'k'}});
    ClickScope scope(con, FirstRowIsX);
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'k'}));
}

TEST_F(ClickFixture, AnyPressEndsAWaitForAnyKey) {
    Script("<Wheel down><Release 1,1><Drag 1,1><Click 40,12>q");
    WaitAnyKey(con);
    // The press ended the wait; its release means nothing to the next read.
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'q'}));
}

// A walk of n steps is n arrows its way, added after what is there; none
// for no step.
TEST(StepKeys, PressesOneArrowPerStepInTheStepsDirection) {
    struct Case {
        int steps;
        std::vector<KeyEvent> want;
    };
    const KeyEvent mark{false, 'm'};
    const KeyEvent up{true, Scan::Up};
    const KeyEvent down{true, Scan::Down};
    const Case cases[] = {
        {0, {mark}}, {1, {mark, down}}, {3, {mark, down, down, down}}, {-2, {mark, up, up}}};
    for (const Case& c : cases) {
        std::vector<KeyEvent> keys{mark};
        StepKeys(keys, c.steps, Scan::Up, Scan::Down);
        EXPECT_EQ(keys, c.want) << c.steps << " steps";
    }
}

// A paste is no key: the wait goes on to the next one.
TEST_F(ClickFixture, APasteDoesNotEndAWaitForAnyKey) {
    Script("<Paste abc>xq");
    WaitAnyKey(con);
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'q'}));
}

}  // namespace
}  // namespace charvo
