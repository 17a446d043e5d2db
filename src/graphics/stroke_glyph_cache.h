// The stroked glyphs drawn once per font, size and direction, kept as the
// pixels they cover. A text then costs a store per pixel (or a clipped row
// fill per run near the clip's edges) instead of rounding every vertex and
// walking every stroke again.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fonts/font_data.h"

namespace charvo {

// Pixels per font unit of stroked font `font` (1-6) at character size
// `charsize` (0-10, 0 acting as 4).
double StrokeFontScale(int font, int charsize);

// A length in font units times the scale, as a whole number of pixels:
// std::lround (halves away from zero) without the library call, exact for
// the lengths text has.
inline int StrokePixels(double v) {
    const std::int64_t whole = static_cast<std::int64_t>(v);  // towards zero
    const double part = v - static_cast<double>(whole);       // exact: v's fraction bits
    return static_cast<int>(whole + (part >= 0.5 ? 1 : 0) - (part <= -0.5 ? 1 : 0));
}

// A stroke of a glyph between two pixels (one pixel when they are the same
// point), relative to its pen point as the glyph's runs are.
struct StrokeSegment {
    int x1, y1, x2, y2;
};

class StrokeGlyphCache {
  public:
    // The pixels x1..x2 of row dy, relative to the glyph's pen point: for
    // horizontal text the top left of its advance at the capitals' top, for
    // vertical text the same corner turned a quarter turn to the left.
    struct Run {
        std::int16_t dy, x1, x2;
    };
    struct Glyph {
        // Both valid until the next Get of the face.
        std::span<const Run> runs;
        std::span<const std::int32_t> offsets;  // the same pixels as dy * frame width + dx
        int left, top, right, bottom;           // the pixels' box (empty: right < left)
        int advance;                            // pixels along the text
    };

    class Face {
      public:
        Face(const StrokeFont& font, double scale, bool vertical);
        // The glyph that shows code page 437 byte `byte`.
        Glyph Get(std::uint8_t byte);
        // Its strokes, as the pixels are walked from them, appended.
        void Strokes(std::uint8_t byte, std::vector<StrokeSegment>& out) const;

      private:
        struct Image {
            std::uint32_t firstRun = 0, firstOffset = 0;  // in the tables below
            std::uint16_t runCount = 0, offsetCount = 0;
            std::int16_t left = 0, top = 0, right = -1, bottom = -1;
            bool drawn = false;
        };
        void Draw(int glyph, Image& image);
        struct Vertex {
            int x, y;
            bool penUp;
        };
        std::vector<Vertex> Vertices(int glyph) const;

        const StrokeFont* font_;
        double scale_;  // pixels per font unit
        bool vertical_;
        std::array<int, kStrokeGlyphCount> advance_{};
        std::array<Image, kStrokeGlyphCount> images_{};
        std::vector<Run> runs_;
        std::vector<std::int32_t> offsets_;
    };

    // Font 1-6, size 0-10, horizontal or reading upwards.
    Face& FaceFor(int font, int charsize, bool vertical);

  private:
    static constexpr int kSizes = 10;  // size 0 shares size 4's face
    static constexpr int kFaceSlots = 6 * kSizes * 2;

    // Faces are made on first use; most programs draw only a few of them.
    std::array<std::int16_t, kFaceSlots> faceOfSlot_ = MakeEmptySlots();
    std::vector<Face> faces_;

    static constexpr std::array<std::int16_t, kFaceSlots> MakeEmptySlots() {
        std::array<std::int16_t, kFaceSlots> slots{};
        slots.fill(-1);
        return slots;
    }
};

}  // namespace charvo
