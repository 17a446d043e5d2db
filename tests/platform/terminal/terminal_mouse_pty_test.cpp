// The terminal's mouse end to end: the real program in a pseudo-terminal
// (played_terminal.h) is sent SGR reports, whole, split, cut, malformed and
// of the X10 form; its log shows the events it took and that no byte of a
// report became a key; and mouse reporting is off again however it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/played_terminal.h"
#include "platform/terminal/terminal_mouse.h"

namespace charvo::terminal {
namespace {

const std::string kOn(kMouseOn);
const std::string kOff(kMouseOff);
const std::string kPasteOn(terminal::kPasteOn);
const std::string kPasteOff(terminal::kPasteOff);

// Started, with the terminal asked for reports.
void WaitForMouse(PlayedTerminal& terminal) {
    ASSERT_TRUE(terminal.started());
    ASSERT_NE(terminal.WaitForOutput(kOn), std::string::npos) << "mouse reporting never asked for";
}

// A mode switched off after it was last switched on.
bool OffAtTheEnd(const std::string& output, std::string_view on, std::string_view off) {
    const std::size_t at = output.rfind(on);
    return at != std::string::npos && output.find(off, at) != std::string::npos;
}

// Mouse reports and bracketed paste both.
bool MouseOffAtTheEnd(const std::string& output) {
    return OffAtTheEnd(output, kOn, kOff) && OffAtTheEnd(output, kPasteOn, kPasteOff);
}

TEST(TerminalMousePty, ReportsBecomeEventsAndNoByteAKey) {
    PlayedTerminal terminal;
    WaitForMouse(terminal);
    terminal.Type("\x1b[<0;40;12M");   // press: outside the open View menu, so Esc
    terminal.Type("\x1b[<0;40;12m");   // release
    terminal.Type("\x1b[<32;41;12M");  // drag
    terminal.Type("\x1b[<65;40;12M");  // wheel
    terminal.Type("\x1b[<0;200;12M");  // past the 80x25 screen: dropped
    terminal.Type("\x1b[M !!");        // X10: dropped
    terminal.Type("\x1b[<64;40;");     // a report in two reads
    terminal.Pump(30);
    terminal.Type("12M");
    terminal.Type("\x1b[<0;12");  // cut off, by time or by the next report
    terminal.Pump(100);
    terminal.Type("\x1b[<2;40;12M");  // the right button
    terminal.Type("z");
    ASSERT_TRUE(terminal.WaitForLog("key 0 122")) << terminal.Log();
    const std::vector<std::string> events = {
        "press 1 40 12 1",      "release 1 40 12 1",  "drag 1 41 12 1",
        "wheel-down 0 40 12 1", "wheel-up 0 40 12 1", "press 3 40 12 1",
    };
    EXPECT_EQ(terminal.LogLines("mouse "), events) << terminal.Log();
    EXPECT_EQ(terminal.Keys(), std::vector<std::string>{"0 122"}) << terminal.Log();

    // A bracketed paste is one event, its tab and line end no keys, and on
    // the menu bar it means nothing; one split over two reads likewise.
    terminal.Type("\x1b[200~1\t2\r3\x1b[201~");
    terminal.Type("\x1b[200~ab");
    terminal.Pump(30);
    terminal.Type("c\x1b[201~");
    terminal.Type("y");
    ASSERT_TRUE(terminal.WaitForLog("key 0 121")) << terminal.Log();
    EXPECT_EQ(terminal.LogLines("paste "), (std::vector<std::string>{"5", "3"})) << terminal.Log();
    EXPECT_EQ(terminal.Keys(), (std::vector<std::string>{"0 122", "0 121"})) << terminal.Log();

    // The press was Esc: the View menu closed, so Quit is opened from the bar.
    terminal.Type("qq");
    EXPECT_EQ(terminal.End(0), 0);
    EXPECT_TRUE(MouseOffAtTheEnd(terminal.output()));
}

TEST(TerminalMousePty, MouseIsOffAfterASignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        PlayedTerminal terminal;
        WaitForMouse(terminal);
        EXPECT_EQ(terminal.End(signal), 128 + signal);
        EXPECT_TRUE(MouseOffAtTheEnd(terminal.output())) << signal;
    }
}

// Ctrl+Z: the modes go off for the shell and on again when the program goes
// on. (The pty's process group has no parent in its session, so the stop
// itself is not taken: the handler runs through and returns at once.)
TEST(TerminalMousePty, MouseAndPasteAreOffWhileStopped) {
    PlayedTerminal terminal;
    WaitForMouse(terminal);
    const std::size_t before = terminal.output().size();
    terminal.Signal(SIGTSTP);
    const std::size_t off = terminal.WaitForOutput(kOff, before);
    ASSERT_NE(off, std::string::npos) << "mouse reports stayed on for the shell";
    EXPECT_NE(terminal.output().find(kPasteOff, before), std::string::npos);
    EXPECT_NE(terminal.WaitForOutput(kOn, off), std::string::npos) << "not on again";
    terminal.Signal(SIGCONT);
    terminal.Type("z");
    ASSERT_TRUE(terminal.WaitForLog("key 0 122")) << terminal.Log();
    EXPECT_EQ(terminal.End(SIGTERM), 128 + SIGTERM);
    EXPECT_TRUE(MouseOffAtTheEnd(terminal.output()));
}

TEST(TerminalMousePty, NoMouseLeavesTheTerminalAlone) {
    PlayedTerminal terminal("xterm-256color", {"--no-mouse", "SAMPLE"});
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.WaitForLog("input paste")) << terminal.Log();
    EXPECT_EQ(terminal.Log().find("input mouse"), std::string::npos);
    terminal.Type("z");
    ASSERT_TRUE(terminal.WaitForLog("key 0 122")) << terminal.Log();
    EXPECT_EQ(terminal.End(SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(terminal.output().find("\x1b[?100"), std::string::npos);
    // Bracketed paste is no mouse: it stays, and goes off at the end.
    EXPECT_TRUE(OffAtTheEnd(terminal.output(), kPasteOn, kPasteOff));
}

}  // namespace
}  // namespace charvo::terminal
