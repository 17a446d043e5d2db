/*
 * Checks the text form of a screen: 25 rows of glyphs, a "--" line, 25 rows of attributes as two
 * hex digits per cell, then the cursor.
 */
#include "platform/headless/screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace charvo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ScreenDumpTest, RowsThenAttributesThenCursor) {
    TextScreen screen;
    // 2000 is 80 columns times 25 rows; a cell holds its character byte first and its attribute
    // second.
    for (int i = 0; i < 2000; ++i) {
        screen.bytes[i * 2] = ' ';
        screen.bytes[i * 2 + 1] = 0x07;
    }
    screen.bytes[TextScreen::Offset(1, 1)] = 0xC9;  // ╔
    screen.bytes[TextScreen::Offset(2, 1)] = 0x1B;  // ESC shows as ←
    screen.bytes[TextScreen::Offset(80, 25) + 1] = 0x4F;
    const std::string dump = ScreenDump(screen, CursorState{33, 7, 0x20, 0});
    const auto lines = Lines(dump);
    ASSERT_EQ(lines.size(), 25u + 1 + 25 + 1);
    EXPECT_EQ(lines[0], "╔←" + std::string(78, ' '));
    EXPECT_EQ(lines[25], "--");
    EXPECT_EQ(lines[26].size(), 160u);
    EXPECT_EQ(lines[26].substr(0, 4), "0707");
    // Offset 156 is where column 79 starts, so this covers the last two cells.
    EXPECT_EQ(lines[50].substr(156), "074F");
    EXPECT_EQ(lines[51], "cursor 33 7 hidden");
    EXPECT_EQ(dump.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace charvo
