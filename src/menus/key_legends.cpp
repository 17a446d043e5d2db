/*
 * Builds the table of key hints and writes one entry of it to the legend row. The table is made on
 * the first call of KeyLegends and shared from then on. ShowLegend uses the Legend value itself as
 * the index, so the strings must stay in the order of the enum's numbers.
 */
#include "menus/key_legends.h"

#include "textui/text_roles.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

// \xB3 is the vertical line; \x18 \x19 \x1A \x1B are the arrows up, down, right, left.
std::array<std::string, kLegendCount + 1> BuildLegends() {
    std::array<std::string, kLegendCount + 1> legends = {
        "",
        " F1-help\xB3 F2-pull\xB3 ESC-pull  \xB3 /-main \xB3 \x18 \x19 PgUp PgDn - roll data \xB3 "
        "F3 "
        "-Input ",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 Key-hilt&select\xB3 \x1A\x1B hilite\xB3 CR-select",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 Key-hilt&select\xB3 \x1A\x1B menus\xB3 "
        "\x18\x19-hilite\xB3 "
        "CR-select",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 Key-hilt&select\xB3 \x18\x19-hilite\xB3 CR-select",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 CR-enter",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 DEL-null\xB3 CR-enter",
        " F1-return\xB3 ESC-return",
        " SubProcess ... \xB3 ESC -return\xB3 Internal notations - other key usage",
        " F1-help\xB3 F2-pop \xB3 ESC-return\xB3 CR-accept entry/go to next line",
    };
    // Full width lets a short legend wipe out a longer one shown before it; resize would also cut
    // a text longer than 78 characters.
    for (std::size_t i = 1; i < legends.size(); ++i)
        legends[i].resize(kLegendWidth, ' ');
    return legends;
}

}  // namespace

const std::array<std::string, kLegendCount + 1>& KeyLegends() {
    static const std::array<std::string, kLegendCount + 1> legends = BuildLegends();
    return legends;
}

void ShowLegend(Console& con, Legend legend) {
    const int number = static_cast<int>(legend);
    // Keeps None, and numbers outside the table, from being used as an index.
    if (number < 1 || number > kLegendCount) return;
    WriteText(con, kLegendRow, 2, AttrOf(TextRole::Legend), KeyLegends()[number]);
}

}  // namespace charvo
