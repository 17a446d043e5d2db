// The window's picture: the 640x350 screen as PC colour numbers, drawn from
// the text cells with the 8x14 font or taken from the graphics frame, and how
// it is laid into a window of any size. Nothing here knows SDL, so the rules
// are tested and timed on their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_frame.h"

namespace charvo::window {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 350;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

// One PC colour number (0-15) per pixel, row-major.
using Picture = std::array<std::uint8_t, kPictureWidth * kPictureHeight>;

// Where the blink of the adapter is: blinking characters and the cursor are
// either shown or hidden.
struct BlinkPhase {
    bool textShown = true;
    bool cursorShown = true;
    bool operator==(const BlinkPhase&) const = default;
};

// The scan lines of the cell that the cursor covers, 0 at the top.
struct CursorLines {
    int first = 0;
    int last = 0;
    bool operator==(const CursorLines&) const = default;
};

// Nothing when the cursor is hidden or its start line lies below its end.
// The program sets the shapes of the 8-line CGA cell (the underline is lines
// 6-7); as the EGA and VGA adapters did in their 14-line cells, those lines
// keep their place above the cell's bottom line, so the underline is 11-12.
std::optional<CursorLines> CursorLinesInCell(const CursorState& cursor);

// The text screen as the adapter shows it: each cell's glyph in its
// foreground colour (bits 0-3) on its background (bits 4-6); bit 7 blinks:
// while the phase hides blinking text the foreground is drawn as background.
// The cursor is drawn in the foreground colour of the cell under it.
void DrawTextPicture(const TextScreen& screen, const CursorState& cursor, BlinkPhase phase,
                     Picture& picture);

// The graphics frame through its palette, as the PNG export shows it.
void DrawFramePicture(const GraphicsFrame& frame, Picture& picture);

bool HasBlinkingCells(const TextScreen& screen);

// The EGA picture is 640x350 with pixels a third taller than wide; 4:3 shows
// it 480 rows high, as its monitor did.
enum class Aspect { Native, FourThree };

int ShownHeight(Aspect aspect);

// The picture row shown on `shownRow` of the unscaled 640 x ShownHeight
// picture: the nearest row by pixel centres.
int SourceRow(int shownRow, Aspect aspect);

// Where the picture goes in a window: scaled by a whole factor, as large as
// fits, centred, black around it. A window smaller than the picture shows its
// middle at factor 1.
struct Layout {
    int scale = 1;
    int x = 0;  // the picture's top-left in the window; negative when cut
    int y = 0;
    int width = kPictureWidth;  // the scaled picture
    int height = kPictureHeight;
    Aspect aspect = Aspect::Native;
    bool operator==(const Layout&) const = default;
};

Layout LayoutFor(int windowWidth, int windowHeight, Aspect aspect);

// The picture pixel under a point of the window, or false where the point
// is on the black around the picture.
struct PicturePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PicturePoint&) const = default;
};
bool PictureAt(const Layout& layout, int windowX, int windowY, PicturePoint& point);

// The largest start factor up to `wanted` whose window fits in the given
// room, at least 1.
int FittingScale(int wanted, int roomWidth, int roomHeight, Aspect aspect);

// The start factor when none is asked for: the largest whose window takes
// at most four fifths of the room each way (2 on a 1920x1080 screen, 4 on
// a 3840x2160 one), at least 1.
int AutomaticScale(int roomWidth, int roomHeight, Aspect aspect);

// 32-bit pixels of a window, `pitch` pixels from one row to the next.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The 16 PC colours as the canvas stores them.
using CanvasColours = std::array<std::uint32_t, 16>;

// Paints the picture rows marked in `rowChanged` (one flag per picture row)
// into the canvas, scaled as the layout says, and returns the window rows
// painted as bands.
std::vector<Rect> PaintRows(const Picture& picture, const std::vector<bool>& rowChanged,
                            const Layout& layout, const CanvasColours& colours,
                            const Canvas& canvas);

// The black around the picture.
void PaintBorders(const Layout& layout, std::uint32_t black, const Canvas& canvas);

}  // namespace charvo::window
