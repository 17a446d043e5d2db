// The key legends: one 78-character line of key hints on row 24 for every
// kind of screen.
#pragma once

#include <array>
#include <string>

namespace charvo {

struct Program;

constexpr int kLegendCount = 9;
constexpr int kLegendRow = 24;
constexpr int kLegendWidth = 78;

// KeyLegends[1..9], padded with blanks to 78 characters; index 0 is unused.
const std::array<std::string, kLegendCount + 1>& KeyLegends();

void ShowLegend(Program& p, int number);

}  // namespace charvo
