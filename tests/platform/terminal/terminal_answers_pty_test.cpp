// The real program in a pseudo-terminal whose other side this test plays
// (played_terminal.h):
// a sixel terminal, a kitty terminal, one that answers only the device
// attributes, one that answers nothing, and one whose answers come late.
// The program's report (CHARVO_TERMINAL_LOG) says which chart mode it chose
// and every key it received; the bytes it wrote show the chart itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/kitty_test_support.h"
#include "platform/terminal/played_terminal.h"
#include "platform/terminal/terminal_answers.h"
#include "support/headless_run.h"

namespace charvo::terminal {
namespace {

// What a key press sends in keypad mode, and what the program then receives.
const std::string kDown = "\033OB";
const std::string kUp = "\033OA";
const std::vector<std::string> kTypedKeys = {"1 80", "1 72", "0 103"};  // Down, Up, g (Graph)

struct Played {
    const char* name;
    std::string before;  // answers sent between the first key and the others
    std::string last;    // answers sent after all keys
    const char* mode;    // the chart mode the program chooses
    const char* image;   // what starts the chart's bytes, or nothing for symbols
};

void PrintTo(const Played& played, std::ostream* out) {
    *out << played.name;
}

const std::string kSixelAnswers =
    "\033[?1;0;1024S\033[?2;0;800;500S\033[6;20;10t";  // xterm answers no CSI 16 t; a terminal may
const std::string kSixelLast = "\033[?63;1;2;4;6;9;15;16;22;28c";
const std::string kKittyAnswers = "\033_Gi=31;OK\033\\\033[4;500;800t\033[6;20;10t";

class PtyExchange : public ::testing::TestWithParam<Played> {};

// The queries go out in one piece; keys typed around the answers arrive in
// order, and no answer byte ever reaches the program as a key.
TEST_P(PtyExchange, ModeChosenAndKeysKept) {
    const Played& played = GetParam();
    PlayedTerminal terminal;
    ASSERT_TRUE(terminal.started());
    const std::string queries = CapabilityQueries(true);
    const std::size_t queriesEnd = terminal.WaitForOutput(queries);
    ASSERT_NE(queriesEnd, std::string::npos) << "no queries came";
    const Clock::time_point asked = Clock::now();
    // Keys typed before the answers arrive, and between them.
    terminal.Type(kDown);
    if (!played.before.empty()) terminal.Type(played.before);
    terminal.Type(kUp + "g");
    if (!played.last.empty()) terminal.Type(played.last);

    ASSERT_TRUE(terminal.WaitForMoreThan(queriesEnd)) << "nothing after the queries";
    const double toScreen = MillisecondsBetween(asked, Clock::now());
    ASSERT_TRUE(terminal.WaitForLog("output ")) << terminal.Log();
    EXPECT_NE(terminal.Log().find(std::string("output ") + played.mode + "\n"), std::string::npos)
        << terminal.Log();
    ASSERT_TRUE(terminal.WaitForLog("key 0 103")) << terminal.Log();
    if (*played.image != '\0') {
        ASSERT_TRUE(terminal.WaitForLog("image ")) << terminal.Log();
        const std::size_t image = terminal.WaitForOutput(played.image, queriesEnd);
        ASSERT_NE(image, std::string::npos);
        if (std::string(played.mode) == "kitty") {
            // The chart's own PNG file, in chunks, and so not much bigger.
            const std::size_t start = image - std::string(played.image).size();
            // It ends with the chunk marked m=0, or with the first when the
            // PNG fits in one chunk.
            std::size_t last = terminal.WaitForOutput("\033\\", start);
            ASSERT_NE(last, std::string::npos);
            const std::size_t control = terminal.output().find(';', start);
            if (terminal.output().substr(start, control - start).find("m=1") != std::string::npos) {
                const std::size_t end = terminal.WaitForOutput("m=0;", start);
                ASSERT_NE(end, std::string::npos);
                last = terminal.WaitForOutput("\033\\", end);
                ASSERT_NE(last, std::string::npos);
            }
            const std::string sent = terminal.output().substr(start, last - start);
            const std::vector<std::uint8_t> png = KittyPayload(sent);
            EXPECT_EQ(std::string(png.begin(), png.end()), terminal.ExportedPng());
            EXPECT_LE(sent.size(), 3 * png.size());
            std::printf("[ kitty ] the sample chart: %zu bytes for its PNG of %zu\n", sent.size(),
                        png.size());
        }
    } else {
        // Symbols go through the text screen: no image of any kind.
        ASSERT_TRUE(terminal.WaitForMoreThan(terminal.output().size()));
        EXPECT_EQ(terminal.output().find("\033P", queriesEnd), std::string::npos);
        EXPECT_EQ(terminal.output().find("\033_Ga=T", queriesEnd), std::string::npos);
    }
    // Any key leaves the chart; it is the fourth key the program receives.
    terminal.Type("x");
    ASSERT_TRUE(terminal.WaitForLog("key 0 120"));
    std::vector<std::string> expected = kTypedKeys;
    expected.push_back("0 120");
    EXPECT_EQ(terminal.Keys(), expected) << terminal.Log();
    // Queries once; answers neither echoed nor drawn.
    EXPECT_EQ(terminal.output().find(queries, queriesEnd), std::string::npos);
    for (const std::string& answer : {played.before, played.last}) {
        if (answer.empty()) continue;
        EXPECT_EQ(terminal.output().find(answer.substr(1)), std::string::npos);
    }

    const double exchange = std::stod("0" + terminal.LogValue("ms"));
    std::printf(
        "[ %s ] exchange %.1f ms by the program's clock; first screen %.1f ms after the "
        "queries by the test's\n",
        played.name, exchange, toScreen);
    RecordProperty("exchange_ms", std::to_string(exchange));
    RecordProperty("first_screen_ms", std::to_string(toScreen));
    // The program stops waiting after 100 ms; the bound leaves room for a
    // loaded machine and never fails a working program.
    EXPECT_LT(exchange, 1000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PtyExchange,
    ::testing::Values(Played{"sixel", kSixelAnswers, kSixelLast, "sixel", "\033P"},
                      Played{"kitty", kKittyAnswers, "\033[?62;c", "kitty",
                             "\033_Ga=T,f=100,i=4711"},
                      Played{"da1-only", "", "\033[?62;1;6;22c", "symbols", ""},
                      Played{"silent", "", "", "symbols", ""}),
    [](const ::testing::TestParamInfo<Played>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

// The sixel terminal's answers size the image: 10x20 cells in 25 rows.
TEST(PtyExchangeImage, SixelSizedFromTheAnswers) {
    PlayedTerminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NE(terminal.WaitForOutput(CapabilityQueries(true)), std::string::npos);
    terminal.Type(kSixelAnswers + kSixelLast + kDown + kUp + "g");
    ASSERT_TRUE(terminal.WaitForLog("image "));
    EXPECT_NE(terminal.Log().find("image sixel 800x486 "), std::string::npos) << terminal.Log();
    // After the picture (and sixel scrolling back on) the cursor is hidden
    // again, for the terminals that show it once an image is drawn.
    const std::size_t end = terminal.WaitForOutput("\033[?80l");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(terminal.output().substr(end, 6), "\033[?25l");
}

// Answers that come after the program stopped waiting (a slow link) reach
// the key reader; they are dropped there and never act as Esc and letters.
TEST(PtyExchangeImage, LateAnswersAreNoKeys) {
    PlayedTerminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_NE(terminal.WaitForOutput(CapabilityQueries(true)), std::string::npos);
    ASSERT_TRUE(terminal.WaitForLog("output symbols"));
    // The View menu, drawn after the exchange, is the sign that keys are read.
    ASSERT_NE(terminal.WaitForOutput("raph"), std::string::npos);
    terminal.Type(kKittyAnswers + kSixelLast);
    terminal.Type("g");
    ASSERT_TRUE(terminal.WaitForLog("key 0 103"));
    terminal.Type("x");
    ASSERT_TRUE(terminal.WaitForLog("key 0 120"));
    EXPECT_EQ(terminal.Keys(), (std::vector<std::string>{"0 103", "0 120"})) << terminal.Log();
}

// Inside tmux or screen nothing is asked: no wait, and symbols.
TEST(PtyExchangeImage, NoQueriesInsideScreen) {
    PlayedTerminal terminal("screen");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.WaitForLog("output symbols"));
    ASSERT_NE(terminal.WaitForOutput("raph"), std::string::npos);
    EXPECT_EQ(terminal.output().find("\033[c"), std::string::npos);
    EXPECT_EQ(terminal.Log().find("answers"), std::string::npos) << terminal.Log();
}

}  // namespace
}  // namespace charvo::terminal
