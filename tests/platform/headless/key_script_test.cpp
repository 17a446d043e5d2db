/*
 * Feeds script text to the two parsers and compares the events they return. ParseKeyScript yields
 * only key events, each a flag for an extended key plus its code, and rejects mouse and paste
 * forms; ParseInputScript accepts those too and yields keys, mouse events and pastes in script
 * order. A malformed script throws KeyScriptError.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace charvo {
namespace {

// The line break in the script yields no key, so Enter has to be written by name, and a literal <
// is written as <lt>. The extended function key codes run in sequence: F1 is 59 and F10 is 68.
TEST(KeyScriptTest, CharactersAndNamedKeys) {
    const std::vector<KeyEvent> keys = ParseKeyScript("ab<Enter><F1><F10><C-Left><lt>\n<PgDn>");
    const std::vector<KeyEvent> expected = {{false, 'a'}, {false, 'b'}, {false, 13},  {true, 59},
                                            {true, 68},   {true, 115},  {false, '<'}, {true, 81}};
    EXPECT_EQ(keys, expected);
}

TEST(KeyScriptTest, EveryNamedKey) {
    struct Case {
        const char* name;
        KeyEvent key;
    };
    const Case cases[] = {
        {"<Esc>", {false, 27}},     {"<BS>", {false, 8}},   {"<Tab>", {false, 9}},
        {"<Del>", {true, 83}},      {"<Ins>", {true, 82}},  {"<F2>", {true, 60}},
        {"<F3>", {true, 61}},       {"<F6>", {true, 64}},   {"<Up>", {true, 72}},
        {"<Down>", {true, 80}},     {"<Left>", {true, 75}}, {"<Right>", {true, 77}},
        {"<Home>", {true, 71}},     {"<End>", {true, 79}},  {"<PgUp>", {true, 73}},
        {"<C-Right>", {true, 116}},
    };
    for (const Case& c : cases) {
        const auto keys = ParseKeyScript(c.name);
        // This must stop the test on a wrong count, since keys[0] below would read past the end of
        // an empty vector.
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0], c.key) << c.name;
    }
}

// One character gives one key however many UTF-8 bytes it takes: the seven bytes here become three
// keys.
TEST(KeyScriptTest, Utf8BecomesCodePage437) {
    const auto keys = ParseKeyScript("é½│");
    const std::vector<KeyEvent> expected = {{false, 0x82}, {false, 0xAB}, {false, 0xB3}};
    EXPECT_EQ(keys, expected);
}

TEST(KeyScriptTest, BadScriptsAreErrors) {
    EXPECT_THROW(ParseKeyScript("<Escape>"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("<F11>"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("abc<Enter"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("€"), KeyScriptError);  // no code page 437 byte
    EXPECT_TRUE(ParseKeyScript("").empty());
    EXPECT_TRUE(ParseKeyScript("\n\n").empty());
}

// Column and row are the event's own, counted from 1, while the scripts count from 0. The button
// keeps its default, so wheel events have to clear it afterwards.
MouseEvent At(MouseAction action, int column, int row, int clicks = 1) {
    MouseEvent m;
    m.action = action;
    m.column = column;
    m.row = row;
    m.clicks = clicks;
    return m;
}

// The script cell 12,0 becomes column 13, row 1. A double click expands to press, release, press,
// release, and only the second press carries a click count of 2.
TEST(InputScriptTest, ClicksAreCountedFromTheTopLeftCell) {
    const auto events = ParseInputScript("a<Click 12,0><DoubleClick 79,24>");
    const std::vector<InputEvent> expected = {
        InputEvent::Of(KeyEvent{false, 'a'}),
        InputEvent::Of(At(MouseAction::Press, 13, 1)),
        InputEvent::Of(At(MouseAction::Release, 13, 1)),
        InputEvent::Of(At(MouseAction::Press, 80, 25)),
        InputEvent::Of(At(MouseAction::Release, 80, 25)),
        InputEvent::Of(At(MouseAction::Press, 80, 25, 2)),
        InputEvent::Of(At(MouseAction::Release, 80, 25)),
    };
    EXPECT_EQ(events, expected);
}

TEST(InputScriptTest, PressReleaseDragAndWheel) {
    // A wheel form without a cell lands on column 1, row 1.
    MouseEvent wheel = At(MouseAction::WheelDown, 1, 1);
    wheel.button = 0;
    MouseEvent shifted = At(MouseAction::WheelUp, 5, 3);
    shifted.button = 0;
    shifted.shift = true;
    const std::vector<InputEvent> expected = {InputEvent::Of(At(MouseAction::Press, 1, 2)),
                                              InputEvent::Of(At(MouseAction::Drag, 3, 2)),
                                              InputEvent::Of(At(MouseAction::Release, 4, 2)),
                                              InputEvent::Of(wheel), InputEvent::Of(shifted)};
    EXPECT_EQ(ParseInputScript("<Press 0,1><Drag 2,1><Release 3,1><Wheel down><S-Wheel up 4,2>"),
              expected);
}

TEST(InputScriptTest, PastesWithTheirEscapes) {
    // After C++ unescaping the script holds single backslashes. The escaped > keeps the paste from
    // ending early, and the whole paste counts as one event between the two keys.
    const auto events = ParseInputScript("a<Paste x\\ty\\nz\\>\\\\é>b");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], InputEvent::Pasted("x\ty\nz>\\é"));
    EXPECT_EQ(events[2], InputEvent::Of(KeyEvent{false, 'b'}));
    EXPECT_THROW(ParseInputScript("<Paste abc"), KeyScriptError);
    EXPECT_THROW(ParseKeyScript("<Paste abc>"), KeyScriptError);
}

// The first two forms are one past the last valid column, 79, and the last valid row, 24.
TEST(InputScriptTest, BadMouseFormsAreErrors) {
    for (const char* bad :
         {"<Click 80,0>", "<Click 0,25>", "<Click 1>", "<Click a,b>", "<Click -1,0>",
          "<Wheel left>", "<Wheel down 1>", "<Tap 1,1>", "<Click 1,1,1>", "<Click ,1>"}) {
        EXPECT_THROW(ParseInputScript(bad), KeyScriptError) << bad;
    }
    // A script of keys only takes no mouse.
    EXPECT_THROW(ParseKeyScript("<Click 1,1>"), KeyScriptError);
}

}  // namespace
}  // namespace charvo
