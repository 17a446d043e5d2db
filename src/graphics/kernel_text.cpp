// Text on the graphics screen: the 8x8 bitmap font and the stroked fonts,
// horizontal or reading upwards, placed by the justification rules in
// graphics_kernel.h.
#include <algorithm>
#include <climits>
#include <cstring>

#include "fonts/font_data.h"
#include "graphics/display_list.h"
#include "graphics/graphics_kernel.h"

namespace charvo {

namespace {

constexpr int kLargestSize = 10;

// Each of the 256 bytes of a bitmap glyph row as eight pixel masks, 0xFF
// where the bit is set: a row of a glyph is then written as one word.
constexpr std::array<std::array<std::uint8_t, 8>, 256> MakeRowMasks() {
    std::array<std::array<std::uint8_t, 8>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int c = 0; c < 8; ++c)
            masks[bits][c] = (bits & (0x80 >> c)) ? 0xFF : 0x00;
    }
    return masks;
}
constexpr auto kRowMasks = MakeRowMasks();

// A size 1 glyph whose cell is wholly inside the clip, `cell` its top left
// pixel: its set pixels in ink, the others left as they are.
void BlendGlyph(const std::array<std::uint8_t, 8>& glyph, std::uint8_t* cell, std::uint8_t ink) {
    std::uint64_t inkWord;
    std::memset(&inkWord, ink, sizeof inkWord);
    for (int r = 0; r < 8; ++r, cell += GraphicsFrame::kWidth) {
        if (glyph[r] == 0) continue;
        std::uint64_t mask, pixels;
        std::memcpy(&mask, kRowMasks[glyph[r]].data(), sizeof mask);
        std::memcpy(&pixels, cell, sizeof pixels);
        pixels = (pixels & ~mask) | (inkWord & mask);
        std::memcpy(cell, &pixels, sizeof pixels);
    }
}

}  // namespace

void GraphicsKernel::settextstyle(int font, int direction, int charsize) {
    const Call call(*this, DrawCall::SetTextStyle, {font, direction, charsize});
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
    const Call call(*this, DrawCall::SetTextJustify, {horiz, vert});
    if (horiz < TextJustify::kLeft || horiz > TextJustify::kRight || vert < TextJustify::kBottom ||
        vert > TextJustify::kTop) {
        SetError(GraphResult::kError);
        return;
    }
    text_.horiz = horiz;
    text_.vert = vert;
}

double GraphicsKernel::StrokeScale() const {
    return StrokeFontScale(text_.font, text_.charsize);
}

GraphicsKernel::TextMetrics GraphicsKernel::Metrics() const {
    if (text_.font == FontId::kDefault) return {8 * std::max(text_.charsize, 1), 0};
    const StrokeFont& font = kStrokeFonts[text_.font - 1];
    const double scale = StrokeScale();
    // The capitals' top, the baseline and the descenders' bottom are pixel
    // rows of the text, rounded from the top as the glyphs' vertices are.
    const int ascent = StrokePixels((font.baseline - font.capTop) * scale) + 1;
    const int height = StrokePixels((font.baseline + font.descent - font.capTop) * scale) + 1;
    return {ascent, height - ascent};
}

int GraphicsKernel::textwidth(std::string_view text) const {
    if (text_.font == FontId::kDefault) {
        return 8 * std::max(text_.charsize, 1) * static_cast<int>(text.size());
    }
    const StrokeFont& font = kStrokeFonts[text_.font - 1];
    const double scale = StrokeScale();
    int width = 0;
    for (char c : text) {
        const StrokeGlyph& glyph = font.glyphs[font.glyphForByte[static_cast<std::uint8_t>(c)]];
        width += StrokePixels((glyph.right - glyph.left) * scale);
    }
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
    const Call call(*this, DrawCall::OutTextXY, {x, y});
    if (call.op != nullptr) call.op->text = text;
    if (call.skip) return;
    const auto [ox, oy] = TextOrigin(x, y, text);
    if (text_.font == FontId::kDefault) {
        BitmapText(ox, oy, text);
    } else {
        StrokeText(ox, oy, text);
    }
}

std::pair<std::int64_t, std::int64_t> GraphicsKernel::TextOrigin(int x, int y,
                                                                 std::string_view text) const {
    const int width = textwidth(text);
    const TextMetrics m = Metrics();
    const bool vertical = text_.direction == TextDirection::kVertical;
    const int along = vertical ? text_.vert : text_.horiz;       // 0 start, 1 middle, 2 end
    const int across = vertical ? 2 - text_.horiz : text_.vert;  // 2 capitals' top, 0 baseline
    const int u0 = along == 0 ? 0 : along == 1 ? -(width / 2) : -width;
    const int v0 = across == 2 ? 0 : across == 1 ? -(m.ascent / 2) : -m.ascent;
    // The origin is kept as a screen point with the offsets folded in.
    return {AbsX(x) + (vertical ? v0 : u0), AbsY(y) + (vertical ? -u0 : v0)};
}

void GraphicsKernel::TextShapes(int x, int y, std::string_view text,
                                std::vector<StrokeSegment>& strokes,
                                std::vector<TextBlock>& blocks) {
    const auto [ox, oy] = TextOrigin(x, y, text);
    const bool vertical = text_.direction == TextDirection::kVertical;
    if (text_.font != FontId::kDefault) {
        StrokeGlyphCache::Face& face = strokeGlyphs_.FaceFor(text_.font, text_.charsize, vertical);
        std::int64_t pen = 0;
        for (char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            const int px = static_cast<int>(vertical ? ox : ox + pen);
            const int py = static_cast<int>(vertical ? oy - pen : oy);
            const std::size_t first = strokes.size();
            face.Strokes(byte, strokes);
            for (std::size_t i = first; i < strokes.size(); ++i)
                strokes[i] = {strokes[i].x1 + px, strokes[i].y1 + py, strokes[i].x2 + px,
                              strokes[i].y2 + py};
            pen += face.Get(byte).advance;
        }
        return;
    }
    const int s = std::max(text_.charsize, 1);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[k])];
        const int cell = static_cast<int>(k) * 8 * s;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (!(glyph[r] & (0x80 >> c))) continue;
                int end = c;
                while (end + 1 < 8 && (glyph[r] & (0x80 >> (end + 1))))
                    ++end;
                const int run = (end - c + 1) * s;
                const int u = cell + c * s;
                const int v = r * s;
                if (vertical) {
                    blocks.push_back(
                        {static_cast<int>(ox) + v, static_cast<int>(oy) - u - run, s, run});
                } else {
                    blocks.push_back({static_cast<int>(ox) + u, static_cast<int>(oy) + v, run, s});
                }
                c = end;
            }
        }
    }
}

// The current position stops at the ends of the int range instead of
// overflowing when a text is written out there.
void GraphicsKernel::outtext(std::string_view text) {
    const Call call(*this, DrawCall::OutText, {});
    if (call.op != nullptr) call.op->text = text;
    outtextxy(cpX_, cpY_, text);
    const bool vertical = text_.direction == TextDirection::kVertical;
    auto moved = [](int position, std::int64_t by) {
        return static_cast<int>(std::clamp<std::int64_t>(position + by, INT_MIN, INT_MAX));
    };
    if (!vertical && text_.horiz == TextJustify::kLeft) cpX_ = moved(cpX_, textwidth(text));
    if (vertical && text_.vert == TextJustify::kBottom) cpY_ = moved(cpY_, -textwidth(text));
}

// (ox, oy) is where the text's (0, 0) lands: its top left corner, or for
// vertical text its bottom left one.
void GraphicsKernel::BitmapText(std::int64_t ox, std::int64_t oy, std::string_view text) {
    const Rect clip = ClipRect();
    const std::uint8_t ink = static_cast<std::uint8_t>(color_);
    const int s = std::max(text_.charsize, 1);
    const bool vertical = text_.direction == TextDirection::kVertical;
    // The common case, size 1 across the screen wholly inside the clip, is
    // written row by row without a clip test per glyph or pixel.
    const std::int64_t width = static_cast<std::int64_t>(text.size()) * 8;
    if (s == 1 && !vertical && ox >= clip.x1 && ox + width - 1 <= clip.x2 && oy >= clip.y1 &&
        oy + 7 <= clip.y2) {
        std::uint8_t* cell = &frame_.pixels[oy * GraphicsFrame::kWidth + ox];
        for (std::size_t k = 0; k < text.size(); ++k, cell += 8)
            BlendGlyph(kFont8x8[static_cast<std::uint8_t>(text[k])], cell, ink);
        return;
    }
    const std::int64_t side = 8 * s;  // of a glyph's cell
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text[k])];
        const std::int64_t cell = static_cast<std::int64_t>(k) * side;
        // The cell on the screen: local [cell, cell + side) x [0, side).
        const std::int64_t left = vertical ? ox : ox + cell;
        const std::int64_t top = vertical ? oy - cell - side : oy;
        if (left > clip.x2 || left + side - 1 < clip.x1 || top > clip.y2 ||
            top + side - 1 < clip.y1) {
            continue;
        }
        if (s == 1 && !vertical && left >= clip.x1 && left + 7 <= clip.x2 && top >= clip.y1 &&
            top + 7 <= clip.y2) {
            BlendGlyph(glyph, &frame_.pixels[top * GraphicsFrame::kWidth + left], ink);
            continue;
        }
        for (int r = 0; r < 8; ++r) {
            if (glyph[r] == 0) continue;
            for (int c = 0; c < 8; ++c) {
                if (!(glyph[r] & (0x80 >> c))) continue;
                const std::int64_t u = cell + c * s;
                const std::int64_t v = r * s;
                // The s x s block of local pixels [u, u+s) x [v, v+s), clipped.
                const std::int64_t x1 = vertical ? ox + v : ox + u;
                const std::int64_t y1 = vertical ? oy - u - s : oy + v;
                const std::int64_t fromX = std::max(x1, clip.x1);
                const std::int64_t toX = std::min(x1 + s - 1, clip.x2);
                const std::int64_t toY = std::min(y1 + s - 1, clip.y2);
                for (std::int64_t py = std::max(y1, clip.y1); py <= toY; ++py) {
                    std::uint8_t* row = &frame_.pixels[py * GraphicsFrame::kWidth];
                    for (std::int64_t px = fromX; px <= toX; ++px)
                        row[px] = ink;
                }
            }
        }
    }
}

// Each glyph's pixels come from the cache relative to its pen point, which
// moves along the text (upwards for vertical text). A glyph wholly inside
// the clip is written pixel by pixel; one across its edge run by run.
void GraphicsKernel::StrokeText(std::int64_t ox, std::int64_t oy, std::string_view text) {
    const Rect clip = ClipRect();
    const std::uint8_t ink = static_cast<std::uint8_t>(color_);
    const bool vertical = text_.direction == TextDirection::kVertical;
    StrokeGlyphCache::Face& face = strokeGlyphs_.FaceFor(text_.font, text_.charsize, vertical);
    std::uint8_t* pixels = frame_.pixels.data();
    std::int64_t pen = 0;
    for (char c : text) {
        const StrokeGlyphCache::Glyph glyph = face.Get(static_cast<std::uint8_t>(c));
        const std::int64_t px = vertical ? ox : ox + pen;
        const std::int64_t py = vertical ? oy - pen : oy;
        pen += glyph.advance;
        if (px + glyph.left >= clip.x1 && px + glyph.right <= clip.x2 &&
            py + glyph.top >= clip.y1 && py + glyph.bottom <= clip.y2) {
            const std::int64_t origin = py * GraphicsFrame::kWidth + px;
            for (std::int32_t offset : glyph.offsets)
                pixels[origin + offset] = ink;
            continue;
        }
        for (const StrokeGlyphCache::Run& run : glyph.runs) {
            const std::int64_t y = py + run.dy;
            if (y < clip.y1 || y > clip.y2) continue;
            const std::int64_t x1 = std::max(px + run.x1, clip.x1);
            const std::int64_t x2 = std::min(px + run.x2, clip.x2);
            if (x1 > x2) continue;
            std::uint8_t* row = &pixels[y * GraphicsFrame::kWidth];
            std::fill(row + x1, row + x2 + 1, ink);
        }
    }
}

}  // namespace charvo
