// Painting one run of a frame row with a fill pattern row, shared by the
// fills so that each can clip once and paint its rows inline.
#pragma once

#include <cstdint>
#include <cstring>

namespace charvo {

// Pixels x1..x2 (x1 <= x2, already clipped) of `row`, the frame row that
// starts at pixel 0. `period` is the pattern row's 8 pixels twice over, so
// the 8 pixels from any x are the 8 bytes from period + (x & 7); `even` says
// the 8 are all one colour.
inline void PaintRun(std::uint8_t* row, std::int64_t x1, std::int64_t x2,
                     const std::uint8_t* period, bool even) {
    const std::int64_t count = x2 - x1 + 1;
    // Short runs, as narrow bars and polygons have on every row: two stores
    // that may overlap.
    if (count < 4) {
        row[x1] = period[x1 & 7];
        row[x2] = period[x2 & 7];
        if (count == 3) row[x1 + 1] = period[(x1 + 1) & 7];
        return;
    }
    if (count < 8) {
        std::memcpy(row + x1, period + (x1 & 7), 4);
        std::memcpy(row + x2 - 3, period + ((x2 - 3) & 7), 4);
        return;
    }
    if (even && count > 64) {
        std::memset(row + x1, period[0], static_cast<std::size_t>(count));
        return;
    }
    // Every 8 pixels from x1 on start at the same phase of the period; the
    // last 8 may overlap those before them.
    const std::uint8_t* phase = period + (x1 & 7);
    std::int64_t x = x1;
    for (; x + 7 <= x2; x += 8)
        std::memcpy(row + x, phase, 8);
    if (x <= x2) std::memcpy(row + x2 - 7, period + ((x2 - 7) & 7), 8);
}

}  // namespace charvo
