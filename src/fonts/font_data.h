// The fonts of the graphics screen, compiled in. The tables are generated at
// build time by tools/make_fonts.py from the Debian console fonts (Uni2-VGA8,
// Uni2-VGA14) and the Hershey fonts, so nothing is read from disk at run time.
#pragma once

#include <array>
#include <cstdint>

namespace charvo {

// Bitmap glyphs in code page 437 order: one byte per row, bit 7 the leftmost
// pixel. The 8x8 font is the chart font 0; the 8x14 font is what the console
// writes on the graphics screen.
extern const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8;
extern const std::array<std::array<std::uint8_t, 14>, 256> kFont8x14;

// A vertex of a stroked glyph in font units, y growing downwards. A vertex
// whose x is kPenUp lifts the pen: the next vertex starts a new stroke.
struct StrokePoint {
    std::int8_t x;
    std::int8_t y;
};
inline constexpr std::int8_t kPenUp = -128;

struct StrokeGlyph {
    std::int8_t left;  // the glyph's advance runs from left to right
    std::int8_t right;
    std::uint16_t first;  // its vertices in the font's point table
    std::uint16_t count;
};

inline constexpr int kStrokeFirstChar = 32;  // glyphs hold ASCII 32..126
inline constexpr int kStrokeGlyphCount = 95;

struct StrokeFont {
    const char* name;
    int capTop;           // y of the top of the capitals
    int baseline;         // y of the baseline
    int descent;          // depth of the descenders below the baseline
    double naturalScale;  // pixels per font unit at character size 4
    const StrokePoint* points;
    std::array<StrokeGlyph, kStrokeGlyphCount> glyphs;
    // The glyph shown for each code page 437 byte: its ASCII character, an
    // accented letter's base letter, otherwise the blank.
    std::array<std::uint8_t, 256> glyphForByte;
};

// Fonts 1-6 of the chart settings at index font - 1: Triplex, Small,
// SansSerif, Gothic, Script, Simplex.
extern const std::array<StrokeFont, 6> kStrokeFonts;

}  // namespace charvo
