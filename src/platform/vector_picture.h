// A picture as shapes rather than pixels, for the formats that keep lines,
// curves and texts sharp at any size (SVG, PDF). Coordinates are those of
// the 640x350 screen, a pixel (x, y) being the square from (x, y) to
// (x + 1, y + 1); colours are palette entries, shown through `palette` as
// the frame's pixels are.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace charvo {

struct PathStep {
    enum class Kind : std::uint8_t { Move, Line, Arc, Close } kind;
    double x = 0;  // Move, Line: the point; Arc: the centre
    double y = 0;
    // Arc: radii and the angles from and to, in degrees counter-clockwise
    // from 3 o'clock as the screen shows it (y upwards), `to` above `from`;
    // the path goes on from the arc's end point.
    double rx = 0, ry = 0, from = 0, to = 0;
};

// Whether a path goes from pixel corner to pixel corner only (no arc): a
// shape of whole pixels, which a writer may set in their exact squares.
inline bool OnPixelEdges(const std::vector<PathStep>& path) {
    for (const PathStep& step : path) {
        if (step.kind == PathStep::Kind::Arc) return false;
        if (step.x != std::floor(step.x) || step.y != std::floor(step.y)) return false;
    }
    return true;
}

// A fill's look: solid, or an 8x8 pattern of the screen (rows from the top,
// bit 7 the leftmost pixel, aligned to the screen's origin) whose set bits
// show `colour` and the others palette entry 0.
struct VectorPaint {
    std::uint8_t colour = 15;
    bool patterned = false;
    std::array<std::uint8_t, 8> rows{};
    bool operator==(const VectorPaint&) const = default;
};

struct VectorClip {
    int left = 0, top = 0, right = 639, bottom = 349;  // inclusive pixels
    bool operator==(const VectorClip&) const = default;
};

struct VectorItem {
    enum class Kind : std::uint8_t {
        Fill,    // the path's inside (even-odd) in `paint`
        Stroke,  // the path as a line `width` wide in paint.colour, dashed by `dashes`
        Text,    // `text` (UTF-8), not drawn but there to be found and selected;
                 // none when empty
        Glyphs,  // VectorPicture::glyphs at `places`, filled in paint.colour
    } kind = Kind::Fill;
    std::vector<PathStep> path;
    VectorPaint paint;
    double width = 1;
    // Stroke: lengths on, off, on ... (empty for solid), begun `dashOffset`
    // into them at the path's start.
    std::vector<double> dashes;
    double dashOffset = 0;
    int clip = -1;  // an entry of VectorPicture::clips, or none
    // Text: the box the glyphs fill (x, y its top left as read), its size
    // along and across, and whether it reads upwards.
    std::string text;
    double x = 0, y = 0, along = 0, across = 0;
    bool upwards = false;
    // Glyphs: where each one's (0, 0) goes.
    struct Place {
        int x, y, glyph;
    };
    std::vector<Place> places;
};

// A glyph drawn the same each time it is used: its shape from (0, 0).
struct VectorGlyph {
    std::vector<PathStep> path;
};

struct VectorPicture {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;
    std::array<std::uint8_t, 16> palette{};  // PC colour of each entry
    std::vector<VectorClip> clips;
    std::vector<VectorItem> items;  // painted in order
    std::vector<VectorGlyph> glyphs;
    std::string title;  // UTF-8; what a viewer names the picture by
};

}  // namespace charvo
