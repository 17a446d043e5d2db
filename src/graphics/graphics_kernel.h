// The graphics kernel: the drawing operations the charts are written
// against, with the names and meanings of the classic PC graphics interface
// (bar3d, outtextxy, floodfill ...), drawing into a 640x350 frame of palette
// entries in memory. Presenting the frame is a display backend's business.
//
// Coordinates are pixels relative to the view port's top left corner, y
// growing downwards; with clipping on nothing is drawn outside the view
// port, and nothing is ever written outside the frame, whatever the
// coordinates. Colours are palette entries 0-15 (values are taken modulo 16).
//
// Text model: every text style has an ascent A (for font 0 the whole 8n-pixel
// cell; for a stroked font the capitals, cap line to baseline) and a descent
// D below the baseline; textheight is A + D. Justification places that box:
// horizontally the text starts at x (left), is centred on x, or ends at x
// (right); vertically the capitals' top is at y (top), their middle is at y
// (centre), or the baseline lies just above y (bottom), descenders hanging
// below. Vertical text (direction 1) is the same box turned a quarter turn
// counter-clockwise: it reads upwards, horizontal justification places the
// capitals' side (left) or the baseline (right) at x, and vertical
// justification makes the text start (bottom) or end (top) at y.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/stroke_glyph_cache.h"
#include "platform/graphics_frame.h"

namespace charvo {

namespace GraphResult {
constexpr int kOk = 0;
constexpr int kNoInitGraph = -1;
constexpr int kInvalidDriver = -4;
constexpr int kInvalidMode = -10;
constexpr int kError = -11;
constexpr int kInvalidFontNum = -14;
}  // namespace GraphResult

namespace GraphDriver {
constexpr int kDetect = 0;
constexpr int kEga = 3;  // the EGA/VGA driver; its mode 1 is 640x350, 16 colours
constexpr int kEgaHiMode = 1;
}  // namespace GraphDriver

namespace LineStyle {
constexpr int kSolid = 0;
constexpr int kDotted = 1;
constexpr int kCenter = 2;
constexpr int kDashed = 3;
constexpr int kUserBit = 4;  // the 16-bit pattern given to setlinestyle
constexpr int kNormWidth = 1;
constexpr int kThickWidth = 3;
}  // namespace LineStyle

namespace FillStyle {
constexpr int kEmpty = 0;  // the background colour
constexpr int kSolid = 1;
constexpr int kLine = 2;       // horizontal lines
constexpr int kLtSlash = 3;    // thin ///
constexpr int kSlash = 4;      // thick ///
constexpr int kBkSlash = 5;    // thick \\\ (backslashes)
constexpr int kLtBkSlash = 6;  // light \\\ (backslashes)
constexpr int kHatch = 7;      // light hatch
constexpr int kXHatch = 8;     // heavy cross-hatch
constexpr int kInterleave = 9;
constexpr int kWideDot = 10;
constexpr int kCloseDot = 11;
constexpr int kUser = 12;  // the pattern given to setfillpattern
}  // namespace FillStyle

namespace FontId {
constexpr int kDefault = 0;  // 8x8 bitmap
constexpr int kTriplex = 1;
constexpr int kSmall = 2;
constexpr int kSansSerif = 3;
constexpr int kGothic = 4;
constexpr int kScript = 5;
constexpr int kSimplex = 6;
}  // namespace FontId

namespace TextJustify {
constexpr int kLeft = 0;
constexpr int kCenter = 1;
constexpr int kRight = 2;
constexpr int kBottom = 0;
constexpr int kTop = 2;
}  // namespace TextJustify

namespace TextDirection {
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;
}  // namespace TextDirection

using FillPattern = std::array<std::uint8_t, 8>;  // rows; bit 7 the leftmost pixel

struct ViewPortType {
    int left = 0;
    int top = 0;
    int right = GraphicsFrame::kWidth - 1;
    int bottom = GraphicsFrame::kHeight - 1;
    bool clip = true;
    bool operator==(const ViewPortType&) const = default;
};

struct LineSettingsType {
    int linestyle = LineStyle::kSolid;
    std::uint16_t upattern = 0xFFFF;
    int thickness = LineStyle::kNormWidth;
};

struct FillSettingsType {
    int pattern = FillStyle::kSolid;
    int color = 15;
};

struct TextSettingsType {
    int font = FontId::kDefault;
    int direction = TextDirection::kHorizontal;
    int charsize = 1;
    int horiz = TextJustify::kLeft;
    int vert = TextJustify::kTop;
    bool operator==(const TextSettingsType&) const = default;
};

struct PointType {
    int x = 0;
    int y = 0;
};

struct LineWalk;
struct DisplayList;
struct DrawOp;
enum class DrawCall : std::uint8_t;

// The eight rows of a standard fill pattern 0-11.
const FillPattern& StandardFillPattern(int pattern);

class GraphicsKernel {
  public:
    GraphicsKernel();

    const GraphicsFrame& frame() const { return frame_; }
    GraphicsFrame& frame() { return frame_; }

    // Start and end. The driver and the fonts are compiled in: registering
    // them only checks the number (a negative result means failure).
    // initgraph accepts kDetect or kEga with mode kEgaHiMode, resets every
    // setting to its default and clears the frame; on failure graphdriver
    // receives the error code, as graphresult does.
    int registerbgidriver(int driver);
    int registerbgifont(int font);
    void initgraph(int& graphdriver, int& graphmode, std::string_view pathtodriver);
    int graphresult();  // the last error, then kOk again
    void closegraph();
    // Leaving graphics for the text screen is the display's work; here it
    // only marks graphics as not shown.
    void restorecrtmode();
    bool InGraphicsMode() const { return inGraphics_; }
    void graphdefaults();

    int getmaxx() const { return GraphicsFrame::kWidth - 1; }
    int getmaxy() const { return GraphicsFrame::kHeight - 1; }
    int getmaxcolor() const { return 15; }
    // Pixels are 7750/10000 as wide as high: a circle needs a y radius of
    // 0.775 times its x radius.
    static constexpr int kAspectX = 7750;
    static constexpr int kAspectY = 10000;
    void getaspectratio(int& xasp, int& yasp) const;

    // View port in screen coordinates; corners outside the screen or in the
    // wrong order are refused (kError). Moves the current position to (0, 0).
    void setviewport(int left, int top, int right, int bottom, bool clip);
    ViewPortType getviewsettings() const { return viewport_; }
    void clearviewport();  // fills it with palette entry 0, the background
    void cleardevice();

    void setcolor(int color);
    int getcolor() const { return color_; }
    // The background is palette entry 0: setbkcolor makes entry 0 show PC
    // colour `color`. setpalette makes entry `entry` show PC colour `color`
    // (both 0-15). Neither touches a pixel.
    void setbkcolor(int color);
    int getbkcolor() const { return bkcolor_; }
    void setpalette(int entry, int color);

    // Styles 0-4; the pattern is used by style 4 only; thickness 0 and 1
    // draw 1 pixel wide, 2 and more 3 pixels wide.
    void setlinestyle(int linestyle, std::uint16_t upattern, int thickness);
    LineSettingsType getlinesettings() const { return line_; }
    // The 16 bits the current line style draws, bit 15 first.
    std::uint16_t LinePattern() const;
    void setfillstyle(int pattern, int color);  // patterns 0-12
    void setfillpattern(const FillPattern& upattern, int color);
    FillSettingsType getfillsettings() const { return fill_; }
    FillPattern getfillpattern() const { return userFill_; }

    void putpixel(int x, int y, int color);
    // The entry at (x, y) of the view port's coordinates, also outside the
    // view port; 0 off the screen.
    int getpixel(int x, int y) const;

    void moveto(int x, int y);
    int getx() const { return cpX_; }
    int gety() const { return cpY_; }
    void line(int x1, int y1, int x2, int y2);
    void lineto(int x, int y);
    void rectangle(int left, int top, int right, int bottom);
    void drawpoly(std::span<const PointType> points);

    // Filled, without outline, corners in either order.
    void bar(int left, int top, int right, int bottom);
    // The front face filled and outlined; the side face drawn to the upper
    // right (x + depth, y - depth) and, with topflag, the top face; those two
    // are outlined only. Corners in either order.
    void bar3d(int left, int top, int right, int bottom, int depth, bool topflag);
    // Filled (even-odd rule) and outlined; the outline closes by itself.
    void fillpoly(std::span<const PointType> points);
    // Fills the 4-connected area around the seed up to pixels of colour
    // `border` (and the view port when clipping). A seed on the border
    // colour fills nothing.
    void floodfill(int x, int y, int border);

    // Angles in degrees counter-clockwise from 3 o'clock. The y radius is
    // the x radius scaled by the aspect ratio, so the slice looks round.
    // Filled with the fill style and outlined (solid, current colour and
    // thickness). A slice of 360 degrees or more is a whole ellipse.
    void pieslice(int x, int y, int stangle, int endangle, int radius);
    void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
    void arc(int x, int y, int stangle, int endangle, int radius);
    void circle(int x, int y, int radius);

    // Font 0-6 (other numbers give font 0), direction 0 or 1. Font 0 size n
    // scales every pixel n times (0 acts as 1); stroked fonts have sizes
    // 1-10 with 4 the font's natural size (0 acts as 4). Sizes above 10 act
    // as 10.
    void settextstyle(int font, int direction, int charsize);
    void settextjustify(int horiz, int vert);
    TextSettingsType gettextsettings() const { return text_; }
    // Text is code page 437 bytes; font 0 shows all 256, the stroked fonts
    // show ASCII and accented letters as their base letter, others blank.
    void outtextxy(int x, int y, std::string_view text);
    // At the current position, which moves past the text when it is written
    // left-justified (horizontal) or bottom-justified (vertical).
    void outtext(std::string_view text);
    int textwidth(std::string_view text) const;
    int textheight(std::string_view text) const;
    // What outtextxy(x, y, text) draws with the current settings, in screen
    // coordinates and before clipping: for a stroked font the strokes the
    // pixels are walked from, for font 0 the blocks (x, y, width, height)
    // of its set pixels, row runs of the glyphs.
    struct TextBlock {
        int x, y, width, height;
    };
    void TextShapes(int x, int y, std::string_view text, std::vector<StrokeSegment>& strokes,
                    std::vector<TextBlock>& blocks);
    // Where the text's (0, 0) lands on the screen for outtextxy(x, y, text):
    // its top left corner, or for vertical text its bottom left one.
    std::pair<std::int64_t, std::int64_t> TextOrigin(int x, int y, std::string_view text) const;

    // The console's character cell on the graphics screen: the 8x14 glyph
    // at (8 * column, 14 * row) of the screen, set pixels in `color`, the
    // rest of the cell 0. Columns 0-79, rows 0-24; others draw nothing.
    void DrawConsoleGlyph(int column, int row, std::uint8_t character, int color);
    // The console's line feed on its last row: the screen moves up one
    // character row (14 pixels) and the bottom row comes in as colour 0.
    void ScrollConsoleUp();

    // While a list is given every call from outside the kernel is added to
    // it (the kernel's calls to itself are not). With drawPixels false the
    // kernel only keeps its settings, drawing nothing: a replay of the list
    // draws it (or, without a list, the calls only set up what follows).
    void Record(DisplayList* list, bool drawPixels = true);
    // What the next floodfill fills, as the renderer has just outlined it
    // (a bar's face, a slice): draws nothing, and tells a recording, so that
    // a vector replay can fill the shape rather than trace pixels.
    void OutlinedPolygon(std::span<const PointType> points);
    void OutlinedSlice(int x, int y, int stangle, int endangle, int xradius, int yradius);

  private:
    // A call as it enters the kernel: recorded when it comes from outside
    // while a recording is on (then `op` is its entry, for the texts and
    // points to be added); `skip` when it should draw no pixels.
    class Call {
      public:
        Call(GraphicsKernel& kernel, DrawCall call, std::initializer_list<int> n);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        DrawOp* op = nullptr;
        bool skip;

      private:
        GraphicsKernel& kernel_;
        bool outer_;
    };

    struct Rect {
        std::int64_t x1, y1, x2, y2;  // inclusive, screen coordinates
    };
    struct TextMetrics {
        int ascent;
        int descent;
    };
    struct Span {
        int y, x1, x2, dy;
    };
    // The fill style as pixels, made once per fill rather than once per
    // row: each pattern row's 8-pixel period twice over, so that any 8
    // pixels in a row start at some byte of it.
    struct FillLook {
        std::array<std::array<std::uint8_t, 16>, 8> rows;
        std::array<bool, 8> even;  // the row is one colour throughout
    };

    Rect ClipRect() const;
    std::int64_t AbsX(std::int64_t x) const { return x + viewport_.left; }
    std::int64_t AbsY(std::int64_t y) const { return y + viewport_.top; }
    void SetError(int code) { error_ = code; }

    void Plot(std::int64_t x, std::int64_t y, std::uint8_t color, const Rect& clip);
    // One pixel wide, screen coordinates, bit 15 of the pattern first.
    void ThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint16_t pattern, std::uint8_t color, const Rect& clip);
    void StraightLine(const LineWalk& walk, std::int64_t first, std::int64_t last,
                      std::uint16_t pattern, std::uint8_t color, const Rect& clip);
    void StyledLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                    std::uint16_t pattern, int thickness);

    const FillPattern& CurrentFillPattern() const;
    FillLook CurrentFillLook() const;
    void FillRow(std::int64_t y, std::int64_t x1, std::int64_t x2, const Rect& clip,
                 const FillLook& look);
    void FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void MarkRun(int y, int x1, int x2);  // into the flood fill's area
    static int NextUnfound(const std::uint64_t* area, int px);

    // Half widths of an ellipse's rows, kept for the few ellipses drawn
    // last: the slices of a pie share theirs, and a square root per row and
    // slice was most of what a pie cost.
    struct HalfWidthRows {
        std::int64_t xr = -1, yr = -1;
        std::int64_t first = 0;  // the row (from the centre) of half[0]
        std::vector<std::int64_t> half;
        std::int64_t At(std::int64_t dy) const;  // -1 outside the ellipse
    };
    const HalfWidthRows& HalfWidths(std::int64_t cy, std::int64_t xr, std::int64_t yr,
                                    const Rect& clip);
    void EllipseOutline(std::int64_t cx, std::int64_t cy, std::int64_t xr, std::int64_t yr,
                        int stangle, int endangle, bool whole);
    void EllipseArcs(std::int64_t cx, std::int64_t cy, std::int64_t xr, std::int64_t yr,
                     int stangle, int endangle, bool whole);

    TextMetrics Metrics() const;

    double StrokeScale() const;
    void BitmapText(std::int64_t x, std::int64_t y, std::string_view text);
    void StrokeText(std::int64_t x, std::int64_t y, std::string_view text);

    GraphicsFrame frame_;
    bool inGraphics_ = false;
    int error_ = GraphResult::kOk;
    ViewPortType viewport_;
    int color_ = 15;
    int bkcolor_ = 0;
    LineSettingsType line_;
    FillSettingsType fill_;
    FillPattern userFill_;
    TextSettingsType text_;
    int cpX_ = 0;
    int cpY_ = 0;
    StrokeGlyphCache strokeGlyphs_;
    DisplayList* recording_ = nullptr;
    bool drawPixels_ = true;
    bool inCall_ = false;

    // Flood fill work space, kept to avoid allocating per fill: one bit per
    // pixel of the area found, and the runs still to look at.
    static constexpr int kWordsPerRow = GraphicsFrame::kWidth / 64;
    std::array<std::uint64_t, kWordsPerRow * GraphicsFrame::kHeight> fillArea_{};
    std::vector<Span> fillStack_;
    std::array<HalfWidthRows, 4> halfWidths_;
    int nextHalfWidths_ = 0;
};

}  // namespace charvo
