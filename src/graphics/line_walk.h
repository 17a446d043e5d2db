// The steps of a one-pixel line, shared by the kernel's lines and the
// stroked glyphs drawn ahead of time, so both put the same pixels down;
// and how a thick line is made of them.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace charvo {

// A thick line is three thin ones side by side across its minor axis: the
// line itself, then one either side. The kernel and the vector replay both
// lay thick lines by it.
template <class Thin>
void ThreeThinLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Thin thin) {
    thin(x1, y1, x2, y2);
    const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    for (const int offset : {-1, 1}) {
        if (xMajor) {
            thin(x1, y1 + offset, x2, y2 + offset);
        } else {
            thin(x1 + offset, y1, x2 + offset, y2);
        }
    }
}

// Bresenham's line in closed form: at step i along the major axis the minor
// coordinate has moved floor((2 i dminor + n) / 2n), n the major length.
// The pixels depend only on the end points' difference, so a line moved by
// (dx, dy) puts down the same pixels moved by (dx, dy).
struct LineWalk {
    bool xMajor;
    std::int64_t n;       // major length: the line has n + 1 steps
    std::int64_t dminor;  // minor length
    std::int64_t majorStart, minorStart;
    int majorStep, minorStep;

    static LineWalk Between(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        const std::int64_t adx = std::llabs(x2 - x1);
        const std::int64_t ady = std::llabs(y2 - y1);
        const bool xMajor = adx >= ady;
        return LineWalk{xMajor,
                        xMajor ? adx : ady,
                        xMajor ? ady : adx,
                        xMajor ? x1 : y1,
                        xMajor ? y1 : x1,
                        (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1,
                        (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1};
    }

    // The minor offset q and the error term r at step i: 2 i dminor + n =
    // 2n q + r. Screen-sized lines need no 128-bit arithmetic for it.
    struct Offset {
        std::int64_t q, r;
    };
    Offset At(std::int64_t i) const {
        if (n < (std::int64_t{1} << 30)) {
            const std::int64_t start = 2 * i * dminor + n;
            return Offset{start / (2 * n), start % (2 * n)};
        }
        // Products of differences near the ends of the int range exceed 64 bits.
        __extension__ typedef __int128 Wide;
        const Wide start = Wide{2} * i * dminor + n;
        return Offset{static_cast<std::int64_t>(start / (Wide{2} * n)),
                      static_cast<std::int64_t>(start % (Wide{2} * n))};
    }

    // Calls visit(major, minor, i) for the steps first..last, 0 <= first <=
    // last <= n. `q0` and `r0` are the minor offset and the error term at
    // step `first` (0 and n at step 0).
    template <class Visit>
    void Steps(std::int64_t first, std::int64_t last, std::int64_t q0, std::int64_t r0,
               Visit&& visit) const {
        const std::int64_t twoN = 2 * n;
        const std::int64_t twoMinor = 2 * dminor;
        std::int64_t q = q0;
        std::int64_t r = r0;
        for (std::int64_t i = first; i <= last; ++i) {
            visit(majorStart + majorStep * i, minorStart + minorStep * q, i);
            r += twoMinor;
            if (r >= twoN) {
                r -= twoN;
                ++q;
            }
        }
    }
};

}  // namespace charvo
