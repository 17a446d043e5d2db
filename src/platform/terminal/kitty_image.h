// The chart for kitty's graphics protocol: the PNG file itself (format 100),
// in base64 chunks, under one image id so that each new chart replaces the
// last instead of piling up in the terminal's memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace charvo::terminal {

// The id of every chart image this program sends.
inline constexpr int kKittyChartId = 4711;

// The protocol takes at most this much base64 in one command.
inline constexpr std::size_t kKittyChunkBytes = 4096;

std::string Base64(const std::uint8_t* data, std::size_t size);

// Transmits and shows `png` with the cursor's cell as its top-left corner,
// scaled by the terminal to `columns` x `rows` cells. The terminal neither
// answers (q=2) nor moves the cursor (C=1), so nothing comes back as keys
// and a picture on the last row cannot scroll the screen.
std::string KittyPngImage(const std::vector<std::uint8_t>& png, int columns, int rows);

// Deletes the chart image and frees its data; other programs' images stay.
std::string KittyChartRemoval();

}  // namespace charvo::terminal
