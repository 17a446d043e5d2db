/*
 * Builds the row of key hints for each kind of screen from tables of parts, and makes those parts
 * clickable. The tables are the one source for both: Joined turns a table into the padded text,
 * CellsOf turns the same table into click cells, and the two must measure the parts alike for a
 * click to hit the words shown. ShowLegend writes the text and then replaces the console's key
 * cells, so the keys of the previous legend stop answering. The texts are built once, on the first
 * call of KeyLegends, and kept for the rest of the run.
 */
#include "menus/key_legends.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "textui/console.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

// One part of a legend, between its vertical lines: the text and the key a
// click on it stands for (none for a part that names several keys).
struct LegendPart {
    std::string_view text;
    std::optional<KeyEvent> key;
};

constexpr KeyEvent kF1{true, Scan::F1};
constexpr KeyEvent kF2{true, Scan::F2};
constexpr KeyEvent kF3{true, Scan::F3};
constexpr KeyEvent kEsc{false, Key::Esc};
constexpr KeyEvent kEnter{false, Key::Enter};
constexpr KeyEvent kSlash{false, Key::Slash};
constexpr KeyEvent kDel{true, Scan::Del};

// \xB3 is the vertical line between parts; \x18 \x19 \x1A \x1B are the
// arrows up, down, right, left.
constexpr LegendPart kDataScreen[] = {
    {" F1-help", kF1},
    {" F2-pull", kF2},
    {" ESC-pull  ", kEsc},
    {" /-main ", kSlash},
    {" \x18 \x19 PgUp PgDn - roll data ", {}},
    {" F3 -Input ", kF3},
};
constexpr LegendPart kMenuBar[] = {
    {" F1-help", kF1},        {" F2-pop ", kF2},        {" ESC-return", kEsc},
    {" Key-hilt&select", {}}, {" \x1A\x1B hilite", {}}, {" CR-select", kEnter},
};
constexpr LegendPart kPullDown[] = {
    {" F1-help", kF1},        {" F2-pop ", kF2},       {" ESC-return", kEsc},
    {" Key-hilt&select", {}}, {" \x1A\x1B menus", {}}, {" \x18\x19-hilite", {}},
    {" CR-select", kEnter},
};
constexpr LegendPart kSubMenu[] = {
    {" F1-help", kF1},        {" F2-pop ", kF2},        {" ESC-return", kEsc},
    {" Key-hilt&select", {}}, {" \x18\x19-hilite", {}}, {" CR-select", kEnter},
};
constexpr LegendPart kInputArea[] = {
    {" F1-help", kF1}, {" F2-pop ", kF2}, {" ESC-return", kEsc}, {" CR-enter", kEnter}};
constexpr LegendPart kTextInputArea[] = {
    {" F1-help", kF1},   {" F2-pop ", kF2},     {" ESC-return", kEsc},
    {" DEL-null", kDel}, {" CR-enter", kEnter},
};
constexpr LegendPart kHelp[] = {{" F1-return", kF1}, {" ESC-return", kEsc}};
constexpr LegendPart kSubProcess[] = {
    {" SubProcess ... ", {}},
    {" ESC -return", kEsc},
    {" Internal notations - other key usage", {}},
};
constexpr LegendPart kForm[] = {{" F1-help", kF1},
                                {" F2-pop ", kF2},
                                {" ESC-return", kEsc},
                                {" CR-accept entry/go to next line", kEnter}};

// The legends in the order of Legend, from DataScreen on.
constexpr std::span<const LegendPart> kLegendParts[kLegendCount] = {
    kDataScreen,    kMenuBar, kPullDown,   kSubMenu, kInputArea,
    kTextInputArea, kHelp,    kSubProcess, kForm,
};

// Legend numbers start at 1 and the table at 0. There is no range check here, so a caller must
// pass 1 to kLegendCount; ShowLegend tests this before it calls.
std::span<const LegendPart> PartsOf(int number) {
    return kLegendParts[number - 1];
}

std::string Joined(std::span<const LegendPart> parts) {
    std::string text;
    for (const LegendPart& part : parts) {
        if (!text.empty()) text += '\xB3';
        text += part.text;
    }
    // Pads a short legend and would cut a longer one, so writing it covers the full legend width
    // and wipes the previous legend.
    text.resize(kLegendWidth, ' ');
    return text;
}

std::array<std::string, kLegendCount + 1> BuildLegends() {
    std::array<std::string, kLegendCount + 1> legends;
    for (int i = 1; i <= kLegendCount; ++i)
        legends[i] = Joined(PartsOf(i));
    return legends;
}

constexpr int kLegendColumn = 2;

// The parts where the legend shows them.
std::vector<KeyCell> CellsOf(std::span<const LegendPart> parts) {
    std::vector<KeyCell> cells;
    int column = kLegendColumn;
    for (const LegendPart& part : parts) {
        cells.push_back({kLegendRow, column, std::string(part.text), part.key});
        // The extra 1 steps over the vertical line that Joined puts between parts: " F1-help" has
        // 8 characters, so it starts at column 2 and the next part at 2 + 8 + 1 = 11.
        column += static_cast<int>(part.text.size()) + 1;
    }
    return cells;
}

}  // namespace

const std::array<std::string, kLegendCount + 1>& KeyLegends() {
    static const std::array<std::string, kLegendCount + 1> legends = BuildLegends();
    return legends;
}

void ShowLegend(Console& con, Legend legend) {
    const int number = static_cast<int>(legend);
    // Legend::None and numbers outside the table leave the clickable cells unchanged as well as
    // the row.
    if (number < 1 || number > kLegendCount) return;
    WriteText(con, kLegendRow, kLegendColumn, AttrOf(TextRole::Legend), KeyLegends()[number]);
    con.keyCells = CellsOf(PartsOf(number));
}

}  // namespace charvo
