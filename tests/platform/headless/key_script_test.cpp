#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace charvo {
namespace {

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
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys[0], c.key) << c.name;
    }
}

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

}  // namespace
}  // namespace charvo
