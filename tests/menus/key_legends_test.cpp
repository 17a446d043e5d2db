/*
 * Checks that the legends, counted from 1, each fill exactly 78 characters, and pins the whole
 * text of one and the start of another.
 */
#include "menus/key_legends.h"

#include <gtest/gtest.h>

namespace charvo {
namespace {

TEST(KeyLegendsTest, AllAre78CharactersAndLegendOneIsExact) {
    for (int i = 1; i <= kLegendCount; ++i)
        EXPECT_EQ(KeyLegends()[i].size(), 78u) << i;
    EXPECT_EQ(KeyLegends()[1],
              " F1-help\xB3 F2-pull\xB3 ESC-pull  \xB3 /-main \xB3 \x18 \x19 PgUp PgDn - roll data "
              "\xB3 F3 -Input ");
    EXPECT_EQ(KeyLegends()[7].substr(0, 24), " F1-return\xB3 ESC-return  ");
}

}  // namespace
}  // namespace charvo
