// Text on the graphics screen: the 8x8 bitmap font and the stroked fonts,
// horizontal or reading upwards, placed by the justification rules in
// graphics_kernel.h.
#include <algorithm>
#include <cmath>

#include "charts/kernel/font_data.h"
#include "charts/kernel/graphics_kernel.h"

namespace charvo {

namespace {

constexpr int kNaturalSize = 4;
constexpr int kLargestSize = 10;

// Scale of each stroked size against the natural size 4: the small sizes
// shrink gently so that they stay legible, the large ones grow evenly.
constexpr double kStrokeSizeScale[kLargestSize + 1] = {
    1.0,  // size 0 acts as the natural size
    0.5, 0.625, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0,
};

int Pixels(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void GraphicsKernel::settextstyle(int font, int direction, int charsize) {
    if (font < FontId::kDefault || font > FontId::kSimplex) {
        SetError(GraphResult::kInvalidFontNum);
        font = FontId::kDefault;
    }
    text_.font = font;
    text_.direction = direction == TextDirection::kVertical ? TextDirection::kVertical
                                                            : TextDirection::kHorizontal;
    text_.charsize = std::clamp(charsize, 0, kLargestSize);
}

void GraphicsKernel::settextjustify(int horiz, int vert) {
    if (horiz < TextJustify::kLeft || horiz > TextJustify::kRight || vert < TextJustify::kBottom ||
        vert > TextJustify::kTop) {
        SetError(GraphResult::kError);
        return;
    }
    text_.horiz = horiz;
    text_.vert = vert;
}

double GraphicsKernel::StrokeScale() const {
    return kStrokeFonts[text_.font - 1].naturalScale * kStrokeSizeScale[text_.charsize];
}

GraphicsKernel::TextMetrics GraphicsKernel::Metrics() const {
    if (text_.font == FontId::kDefault) return {8 * std::max(text_.charsize, 1), 0};
    const StrokeFont& font = kStrokeFonts[text_.font - 1];
    const double scale = StrokeScale();
    // The capitals' top, the baseline and the descenders' bottom are pixel
    // rows of the text, rounded from the top as the glyphs' vertices are.
    const int ascent = Pixels((font.baseline - font.capTop) * scale) + 1;
    const int height = Pixels((font.baseline + font.descent - font.capTop) * scale) + 1;
    return {ascent, height - ascent};
}

int GraphicsKernel::GlyphAdvance(std::uint8_t byte) const {
    const StrokeFont& font = kStrokeFonts[text_.font - 1];
    const StrokeGlyph& glyph = font.glyphs[font.glyphForByte[byte]];
    return Pixels((glyph.right - glyph.left) * StrokeScale());
}

int GraphicsKernel::textwidth(std::string_view text) const {
    if (text_.font == FontId::kDefault) {
        return 8 * std::max(text_.charsize, 1) * static_cast<int>(text.size());
    }
    int width = 0;
    for (char c : text)
        width += GlyphAdvance(static_cast<std::uint8_t>(c));
    return width;
}

int GraphicsKernel::textheight(std::string_view) const {
    const TextMetrics m = Metrics();
    return m.ascent + m.descent;
}

// The text is laid out in its own coordinates (u along the text, v down
// across it, (0, 0) the top left of the first glyph); the justification
// picks the origin, and vertical text turns (u, v) into (v, -u).
void GraphicsKernel::outtextxy(int x, int y, std::string_view text) {
    const int width = textwidth(text);
    const TextMetrics m = Metrics();
    const bool vertical = text_.direction == TextDirection::kVertical;
    const int along = vertical ? text_.vert : text_.horiz;       // 0 start, 1 middle, 2 end
    const int across = vertical ? 2 - text_.horiz : text_.vert;  // 2 capitals' top, 0 baseline
    const int u0 = along == 0 ? 0 : along == 1 ? -(width / 2) : -width;
    const int v0 = across == 2 ? 0 : across == 1 ? -(m.ascent / 2) : -m.ascent;
    // The origin is kept as a screen point with the offsets folded in.
    const std::int64_t ox = AbsX(x) + (vertical ? v0 : u0);
    const std::int64_t oy = AbsY(y) + (vertical ? -u0 : v0);
    if (text_.font == FontId::kDefault) {
        BitmapText(ox, oy, text);
    } else {
        StrokeText(ox, oy, text);
    }
}

void GraphicsKernel::outtext(std::string_view text) {
    outtextxy(cpX_, cpY_, text);
    const bool vertical = text_.direction == TextDirection::kVertical;
    if (!vertical && text_.horiz == TextJustify::kLeft) cpX_ += textwidth(text);
    if (vertical && text_.vert == TextJustify::kBottom) cpY_ -= textwidth(text);
}

// (ox, oy) is where the text's (0, 0) lands: its top left corner, or for
// vertical text its bottom left one.
void GraphicsKernel::BitmapText(std::int64_t ox, std::int64_t oy, std::string_view text) {
    const Rect clip = ClipRect();
    const std::uint8_t ink = static_cast<std::uint8_t>(color_);
    const int s = std::max(text_.charsize, 1);
    const bool vertical = text_.direction == TextDirection::kVertical;
    // The common case, size 1 across the screen wholly inside the clip, is
    // written row by row without a clip test per pixel.
    const std::int64_t width = static_cast<std::int64_t>(text.size()) * 8;
    if (s == 1 && !vertical && ox >= clip.x1 && ox + width - 1 <= clip.x2 && oy >= clip.y1 &&
        oy + 7 <= clip.y2) {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[k])];
            std::uint8_t* cell = &frame_.pixels[oy * GraphicsFrame::kWidth + ox + 8 * k];
            for (int r = 0; r < 8; ++r, cell += GraphicsFrame::kWidth) {
                for (int c = 0; c < 8; ++c) {
                    if (glyph[r] & (0x80 >> c)) cell[c] = ink;
                }
            }
        }
        return;
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[k])];
        const std::int64_t cell = static_cast<std::int64_t>(k) * 8 * s;
        for (int r = 0; r < 8; ++r) {
            if (glyph[r] == 0) continue;
            for (int c = 0; c < 8; ++c) {
                if (!(glyph[r] & (0x80 >> c))) continue;
                const std::int64_t u = cell + c * s;
                const std::int64_t v = r * s;
                // The s x s block of local pixels [u, u+s) x [v, v+s).
                const std::int64_t x1 = vertical ? ox + v : ox + u;
                const std::int64_t y1 = vertical ? oy - u - s : oy + v;
                const std::int64_t y2 = std::min(y1 + s - 1, clip.y2);
                for (std::int64_t py = std::max(y1, clip.y1); py <= y2; ++py) {
                    for (std::int64_t px = x1; px < x1 + s; ++px)
                        Plot(px, py, ink, clip);
                }
            }
        }
    }
}

void GraphicsKernel::StrokeText(std::int64_t ox, std::int64_t oy, std::string_view text) {
    const Rect clip = ClipRect();
    const std::uint8_t ink = static_cast<std::uint8_t>(color_);
    const StrokeFont& font = kStrokeFonts[text_.font - 1];
    const double scale = StrokeScale();
    const bool vertical = text_.direction == TextDirection::kVertical;
    std::int64_t pen = 0;
    for (char c : text) {
        const std::uint8_t byte = static_cast<std::uint8_t>(c);
        const StrokeGlyph& glyph = font.glyphs[font.glyphForByte[byte]];
        bool penDown = false;
        std::int64_t lastX = 0, lastY = 0;
        for (int i = 0; i < glyph.count; ++i) {
            const StrokePoint& p = font.points[glyph.first + i];
            if (p.x == kPenUp) {
                penDown = false;
                continue;
            }
            const std::int64_t u = pen + Pixels((p.x - glyph.left) * scale);
            const std::int64_t v = Pixels((p.y - font.capTop) * scale);
            // Local pixel (u, v) on the screen; turned, it lands one row up.
            const std::int64_t sx = vertical ? ox + v : ox + u;
            const std::int64_t sy = vertical ? oy - u - 1 : oy + v;
            if (penDown) {
                ThinLine(lastX, lastY, sx, sy, 0xFFFF, ink, clip);
            } else {
                Plot(sx, sy, ink, clip);
            }
            penDown = true;
            lastX = sx;
            lastY = sy;
        }
        pen += GlyphAdvance(byte);
    }
}

}  // namespace charvo
