#include "platform/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

namespace charvo::terminal {
namespace {

MouseEvent Mouse(MouseAction action, int button, int column, int row, bool shift = false) {
    MouseEvent m;
    m.action = action;
    m.button = button;
    m.column = column;
    m.row = row;
    m.shift = shift;
    return m;
}

InputPiece Typed(std::string text) {
    return InputPiece{false, std::move(text), {}};
}
InputPiece Event(const MouseEvent& m) {
    return InputPiece{true, {}, m};
}

TEST(ScanMouseTest, SgrReportsBecomeEvents) {
    struct Case {
        const char* bytes;
        MouseEvent expected;
    };
    const Case cases[] = {
        {"\x1b[<0;12;1M", Mouse(MouseAction::Press, 1, 12, 1)},
        {"\x1b[<0;12;1m", Mouse(MouseAction::Release, 1, 12, 1)},
        {"\x1b[<2;80;25M", Mouse(MouseAction::Press, 3, 80, 25)},
        {"\x1b[<32;5;6M", Mouse(MouseAction::Drag, 1, 5, 6)},
        {"\x1b[<64;3;4M", Mouse(MouseAction::WheelUp, 0, 3, 4)},
        {"\x1b[<65;3;4M", Mouse(MouseAction::WheelDown, 0, 3, 4)},
        {"\x1b[<69;3;4M", Mouse(MouseAction::WheelDown, 0, 3, 4, true)},
        {"\x1b[<4;1;1M", Mouse(MouseAction::Press, 1, 1, 1, true)},
    };
    for (const Case& c : cases) {
        const MouseScan scan = ScanMouse(c.bytes, false);
        EXPECT_EQ(scan.unfinished, 0u) << c.bytes + 1;
        ASSERT_EQ(scan.pieces.size(), 1u) << c.bytes + 1;
        EXPECT_EQ(scan.pieces[0], Event(c.expected)) << c.bytes + 1;
    }
}

// Nothing of these may come out as typed bytes, ended or not.
TEST(ScanMouseTest, WhatIsNoUsableReportIsDroppedWhole) {
    for (const char* bytes : {
             "\x1b[<0;81;1M",       // past the screen
             "\x1b[<0;1;26M",       // below it
             "\x1b[<0;0;1M",        // no such cell
             "\x1b[<35;5;5M",       // motion with no button
             "\x1b[<128;5;5M",      // a button beyond the wheel
             "\x1b[<66;5;5M",       // the wheel sideways
             "\x1b[<65;5;5m",       // a wheel "release"
             "\x1b[<0;5M",          // two numbers
             "\x1b[<0;5;5;5M",      // four
             "\x1b[<;5;5M",         // an empty one
             "\x1b[<0;5;5X",        // a wrong final byte
             "\x1b[<00000;5;5M",    // too many digits
             "\x1b[M !!",           // X10
             "\x1b[M\x60\x7f\x7f",  // X10 wheel far down the screen
         }) {
        for (const bool ended : {false, true}) {
            const MouseScan scan = ScanMouse(bytes, ended);
            EXPECT_TRUE(scan.pieces.empty()) << bytes + 1 << " " << ended;
            EXPECT_EQ(scan.unfinished, 0u) << bytes + 1 << " " << ended;
        }
    }
}

TEST(ScanMouseTest, ACutReportWaitsThenIsDropped) {
    for (const char* cut :
         {"\x1b[<", "\x1b[<0", "\x1b[<0;12", "\x1b[<0;12;", "\x1b[M", "\x1b[M !"}) {
        const MouseScan waiting = ScanMouse(cut, false);
        EXPECT_EQ(waiting.unfinished, std::string_view(cut).size()) << cut + 1;
        EXPECT_TRUE(waiting.pieces.empty()) << cut + 1;
        const MouseScan ended = ScanMouse(cut, true);
        EXPECT_EQ(ended.unfinished, 0u) << cut + 1;
        EXPECT_TRUE(ended.pieces.empty()) << cut + 1;
    }
    // Esc and "[" may begin a report, or anything else: kept when the input ends.
    EXPECT_EQ(ScanMouse("\x1b[", false).unfinished, 2u);
    EXPECT_EQ(ScanMouse("\x1b[", true).pieces, (std::vector{Typed("\x1b[")}));
    // The rest of a split report completes it.
    const MouseScan whole = ScanMouse(std::string("\x1b[<0;12") + ";1M", false);
    EXPECT_EQ(whole.pieces, (std::vector{Event(Mouse(MouseAction::Press, 1, 12, 1))}));
}

TEST(ScanMouseTest, KeysAroundReportsKeepTheirOrder) {
    const MouseScan scan = ScanMouse("a\x1b[<0;2;3Mbc\x1b[<0;2;3m\x1b[A\x1b", false);
    const std::vector<InputPiece> expected = {
        Typed("a"), Event(Mouse(MouseAction::Press, 1, 2, 3)), Typed("bc"),
        Event(Mouse(MouseAction::Release, 1, 2, 3)), Typed("\x1b[A\x1b")};
    EXPECT_EQ(scan.pieces, expected);
    EXPECT_EQ(scan.unfinished, 0u);  // a lone Esc at the end is the key
    // A malformed report costs its own bytes only, up to where it ends.
    EXPECT_EQ(ScanMouse("\x1b[<0;1\x01x", true).pieces, (std::vector{Typed("\x01x")}));
}

TEST(ClickCounterTest, ASecondPressSoonOnTheSameCellIsADoubleClick) {
    ClickCounter counter;
    MouseEvent press = Mouse(MouseAction::Press, 1, 10, 5);
    MouseEvent release = Mouse(MouseAction::Release, 1, 10, 5);
    counter.Count(press, 1000);
    EXPECT_EQ(press.clicks, 1);
    counter.Count(release, 1050);
    press.clicks = 1;
    counter.Count(press, 1200);
    EXPECT_EQ(press.clicks, 2);
    // A third is a single click again, as is one too late or elsewhere.
    press.clicks = 1;
    counter.Count(press, 1300);
    EXPECT_EQ(press.clicks, 1);
    press.clicks = 1;
    counter.Count(press, 1300 + ClickCounter::kDoubleClickMs + 1);
    EXPECT_EQ(press.clicks, 1);
    MouseEvent elsewhere = Mouse(MouseAction::Press, 1, 11, 5);
    counter.Count(elsewhere, 1300 + ClickCounter::kDoubleClickMs + 50);
    EXPECT_EQ(elsewhere.clicks, 1);
}

}  // namespace
}  // namespace charvo::terminal
