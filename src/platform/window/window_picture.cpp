/*
 * Turns a text screen or a graphics frame into one picture of PC colour numbers, and lays that
 * picture into a window as 32-bit pixels. The drawing functions fill a Picture without knowing the
 * window. LayoutFor then fixes a whole scale factor and an offset, and PaintRows, PaintBorders and
 * PictureAt work from that same Layout, so what is painted and what a window point maps to agree.
 * SourceRow is the one place where shown rows become picture rows, for painting and pointing
 * alike. No state is kept between calls.
 */
#include "platform/window/window_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "fonts/font_data.h"

namespace charvo::window {

namespace {

// Multiplying by a colour number copies it into all eight bytes: 7 gives 0x0707070707070707. A
// factor below 256 never carries from one byte into the next.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// For each glyph row byte, a mask of eight bytes, 0xFF where the glyph sets
// the pixel, leftmost pixel (bit 7) first in memory: a cell row is then two
// ANDs and an OR.
constexpr std::array<std::uint64_t, 256> MakeGlyphMasks() {
    std::array<std::uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int i = 0; i < 8; ++i) {
            if ((bits & (0x80 >> i)) == 0) continue;
            // The mask is stored as a number but used as bytes in memory, so the byte order
            // decides which end holds pixel 0. Row byte 0x81 sets memory bytes 0 and 7 either way.
            const int byte = std::endian::native == std::endian::little ? i : 7 - i;
            masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
        }
    }
    return masks;
}

constexpr std::array<std::uint64_t, 256> kGlyphMasks = MakeGlyphMasks();

// An EGA cell has 14 lines; the program's shapes are made for 8.
constexpr int kCgaCellLines = 8;
// Line 7, the CGA cell's last, becomes line 12, above the blank bottom line.
constexpr int kCgaShift = 5;

// Attribute 0x1E gives foreground 14 on background 1. With bit 7 set and blinking text hidden,
// both words hold the background, so the glyph vanishes without a separate path.
void DrawCell(std::uint8_t character, std::uint8_t attr, bool textShown, std::uint8_t* topLeft) {
    const std::uint8_t foreground = attr & 0x0F;
    const std::uint8_t background = (attr >> 4) & 0x07;
    const bool hidden = (attr & 0x80) != 0 && !textShown;
    const std::uint64_t fg = kEveryByte * (hidden ? background : foreground);
    const std::uint64_t bg = kEveryByte * background;
    const auto& glyph = kFont8x14[character];
    for (int line = 0; line < kCellHeight; ++line) {
        const std::uint64_t m = kGlyphMasks[glyph[line]];
        const std::uint64_t row = (fg & m) | (bg & ~m);
        // Copying bytes makes no demand on the alignment of topLeft; the step to the next line is
        // a whole picture row.
        std::memcpy(topLeft + line * kPictureWidth, &row, 8);
    }
}

}  // namespace

std::optional<CursorLines> CursorLinesInCell(const CursorState& cursor) {
    if (!cursor.Visible()) return std::nullopt;
    int first = cursor.startLine & 0x1F;
    int last = cursor.endLine & 0x1F;
    if (first < kCgaCellLines && last < kCgaCellLines) {
        // A cursor from the top line stays a block from the top.
        if (first > 0) first += kCgaShift;
        last += kCgaShift;
    }
    last = std::min(last, kCellHeight - 1);
    if (first > last) return std::nullopt;
    return CursorLines{first, last};
}

void DrawTextPicture(const TextScreen& screen, const CursorState& cursor, BlinkPhase phase,
                     Picture& picture) {
    for (int row = 1; row <= kScreenRows; ++row) {
        std::uint8_t* line = picture.data() + (row - 1) * kCellHeight * kPictureWidth;
        for (int column = 1; column <= kScreenColumns; ++column) {
            DrawCell(screen.Char(column, row), screen.Attr(column, row), phase.textShown,
                     line + (column - 1) * kCellWidth);
        }
    }
    if (!phase.cursorShown) return;
    // Cursor positions count from 1. This test must come before the cell's attribute is read and
    // its address worked out, as both would otherwise reach outside the screen.
    if (cursor.column < 1 || cursor.column > kScreenColumns || cursor.row < 1 ||
        cursor.row > kScreenRows) {
        return;
    }
    const std::optional<CursorLines> lines = CursorLinesInCell(cursor);
    if (!lines) return;
    const std::uint8_t colour = screen.Attr(cursor.column, cursor.row) & 0x0F;
    std::uint8_t* cell = picture.data() + (cursor.row - 1) * kCellHeight * kPictureWidth +
                         (cursor.column - 1) * kCellWidth;
    for (int line = lines->first; line <= lines->last; ++line)
        std::memset(cell + line * kPictureWidth, colour, kCellWidth);
}

void DrawFramePicture(const GraphicsFrame& frame, Picture& picture) {
    std::array<std::uint8_t, 256> shown{};
    // The table has an entry for every byte value, so the pixel loop needs no range check; pixel
    // 0x13 uses palette entry 3.
    for (int entry = 0; entry < 256; ++entry)
        shown[entry] = frame.palette[entry & 15] & 15;
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = shown[frame.pixels[i]];
}

bool HasBlinkingCells(const TextScreen& screen) {
    // Attributes are the odd bytes of the screen, each after its character.
    for (std::size_t i = 1; i < screen.bytes.size(); i += 2) {
        if ((screen.bytes[i] & 0x80) != 0) return true;
    }
    return false;
}

int ShownHeight(Aspect aspect) {
    return aspect == Aspect::FourThree ? 480 : kPictureHeight;
}

int SourceRow(int shownRow, Aspect aspect) {
    if (aspect == Aspect::Native) return shownRow;
    const int height = ShownHeight(aspect);
    // The centre of shown row r is at (r + 1/2) * 350 / 480 picture rows.
    return std::min((2 * shownRow + 1) * kPictureHeight / (2 * height), kPictureHeight - 1);
}

Layout LayoutFor(int windowWidth, int windowHeight, Aspect aspect) {
    const int shownHeight = ShownHeight(aspect);
    Layout layout;
    layout.aspect = aspect;
    // A 1920x1080 window at 4:3 allows 3 across but 2 down, so the factor is 2 and the 1280x960
    // picture starts at (320, 60).
    layout.scale = std::max(1, std::min(windowWidth / kPictureWidth, windowHeight / shownHeight));
    layout.width = kPictureWidth * layout.scale;
    layout.height = shownHeight * layout.scale;
    layout.x = (windowWidth - layout.width) / 2;
    layout.y = (windowHeight - layout.height) / 2;
    return layout;
}

bool PictureAt(const Layout& layout, int windowX, int windowY, PicturePoint& point) {
    const int dx = windowX - layout.x;
    const int dy = windowY - layout.y;
    // Negative distances must be refused before the division, which rounds towards zero and would
    // turn -1 into pixel 0. `point` is left untouched on false.
    if (dx < 0 || dy < 0 || dx >= layout.width || dy >= layout.height) return false;
    point = {dx / layout.scale, SourceRow(dy / layout.scale, layout.aspect)};
    return true;
}

int FittingScale(int wanted, int roomWidth, int roomHeight, Aspect aspect) {
    int scale = std::max(1, wanted);
    while (scale > 1 &&
           (kPictureWidth * scale > roomWidth || ShownHeight(aspect) * scale > roomHeight)) {
        --scale;
    }
    return scale;
}

int AutomaticScale(int roomWidth, int roomHeight, Aspect aspect) {
    constexpr int kMostScale = 16;  // as --scale takes
    // A 1920x1080 room leaves 1536x864: factor 2 fits in Native (1280x700), but 4:3 needs 960 rows
    // and gets 1.
    return FittingScale(kMostScale, roomWidth * 4 / 5, roomHeight * 4 / 5, aspect);
}

std::vector<Rect> PaintRows(const Picture& picture, const std::vector<bool>& rowChanged,
                            const Layout& layout, const CanvasColours& colours,
                            const Canvas& canvas) {
    std::vector<Rect> bands;
    const int left = std::max(0, layout.x);
    const int right = std::min(canvas.width, layout.x + layout.width);
    const int top = std::max(0, layout.y);
    const int bottom = std::min(canvas.height, layout.y + layout.height);
    if (left >= right || top >= bottom) return bands;
    // One picture row scaled once, then copied to every window row it covers.
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(layout.width));
    // Source rows never go back as y grows, so remembering the last one scaled is enough; -1
    // matches no row.
    int scaledRow = -1;
    for (int y = top; y < bottom; ++y) {
        const int source = SourceRow((y - layout.y) / layout.scale, layout.aspect);
        if (!rowChanged[source]) continue;
        if (source != scaledRow) {
            const std::uint8_t* in = picture.data() + source * kPictureWidth;
            std::uint32_t* out = scaled.data();
            for (int x = 0; x < kPictureWidth; ++x) {
                out = std::fill_n(out, layout.scale, colours[in[x] & 15]);
            }
            scaledRow = source;
        }
        // The scaled row is held at full width even when the window cuts it, so the copy starts as
        // many pixels in as are cut off at the left.
        std::memcpy(canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitch + left,
                    scaled.data() + (left - layout.x),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
        // A window row directly below the last band extends it; a skipped row leaves a gap, and
        // the next painted row starts a new band.
        if (!bands.empty() && bands.back().y + bands.back().height == y) {
            ++bands.back().height;
        } else {
            bands.push_back(Rect{left, y, right - left, 1});
        }
    }
    return bands;
}

void PaintBorders(const Layout& layout, std::uint32_t black, const Canvas& canvas) {
    for (int y = 0; y < canvas.height; ++y) {
        std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitch;
        if (y < layout.y || y >= layout.y + layout.height) {
            std::fill_n(row, canvas.width, black);
            continue;
        }
        // Clamping handles a picture wider than the window: x = -70 and width 640 in a 500 pixel
        // window give 0 and 500, so both fills are empty.
        const int left = std::clamp(layout.x, 0, canvas.width);
        const int right = std::clamp(layout.x + layout.width, 0, canvas.width);
        std::fill(row, row + left, black);
        std::fill(row + right, row + canvas.width, black);
    }
}

}  // namespace charvo::window
