// The window's picture: text cells in the 8x14 font, the cursor, the blink,
// and how the picture is scaled and placed in a window.
#include "platform/window/window_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fonts/font_data.h"

namespace charvo::window {
namespace {

// Columns and rows count from 1, and the attribute byte directly follows its character. The
// attribute's low four bits are the foreground, bits 4 to 6 the background and bit 7 blink: 0x9E
// is blinking 14 on 1.
void Put(TextScreen& screen, int column, int row, std::uint8_t character, std::uint8_t attr) {
    screen.bytes[TextScreen::Offset(column, row)] = character;
    screen.bytes[TextScreen::Offset(column, row) + 1] = attr;
}

std::uint8_t PixelAt(const Picture& picture, int x, int y) {
    return picture[static_cast<std::size_t>(y) * kPictureWidth + x];
}

// The cell as the font table has it: every pixel of the glyph in `fg`,
// every other in `bg`.
void ExpectCell(const Picture& picture, int column, int row, std::uint8_t character, int fg,
                int bg) {
    // A failed ASSERT returns from this helper only, so a wrong cell reports its first bad pixel
    // and the calling test goes on.
    for (int line = 0; line < kCellHeight; ++line) {
        for (int bit = 0; bit < kCellWidth; ++bit) {
            // Bit 7 of a font byte is the leftmost pixel, so the mask runs from 0x80 down to 0x01.
            const bool set = (kFont8x14[character][line] & (0x80 >> bit)) != 0;
            // Cells count from 1 and pixels from 0, so cell 80,25 has its top left pixel at
            // 632,336.
            ASSERT_EQ(PixelAt(picture, (column - 1) * 8 + bit, (row - 1) * 14 + line),
                      set ? fg : bg)
                << "cell " << column << "," << row << " line " << line << " pixel " << bit;
        }
    }
}

TEST(WindowPicture, CellsAreTheFontGlyphsInTheirColours) {
    TextScreen screen;
    Put(screen, 1, 1, 0xC9, 0x4F);    // ╔ white on red
    Put(screen, 2, 1, 'A', 0x1E);     // yellow on blue
    Put(screen, 80, 25, 0x1A, 0x70);  // → black on light grey, the last cell
    Put(screen, 40, 12, 0xDB, 0x0C);  // █ light red on black
    Put(screen, 41, 12, 'x', 0xFE);   // bit 7 is blink, not a bright background
    // Bit 5 in the start line turns the cursor off, so it cannot paint over cell 1,1, which is
    // compared below.
    const CursorState hidden{1, 1, 0x20, 0};
    auto picture = std::make_unique<Picture>();
    DrawTextPicture(screen, hidden, BlinkPhase{}, *picture);
    ExpectCell(*picture, 1, 1, 0xC9, 15, 4);
    ExpectCell(*picture, 2, 1, 'A', 14, 1);
    ExpectCell(*picture, 80, 25, 0x1A, 0, 7);
    ExpectCell(*picture, 40, 12, 0xDB, 12, 0);
    ExpectCell(*picture, 41, 12, 'x', 14, 7);
    ExpectCell(*picture, 3, 1, 0, 0, 0);  // an empty cell is black
}

TEST(WindowPicture, BlinkingTextHidesItsForegroundInTheOffPhase) {
    TextScreen screen;
    Put(screen, 5, 3, 'B', 0x9E);  // blinking yellow on blue
    Put(screen, 6, 3, 'C', 0x1E);  // the same, steady
    const CursorState hidden{1, 1, 0x20, 0};
    auto picture = std::make_unique<Picture>();
    DrawTextPicture(screen, hidden, BlinkPhase{true, true}, *picture);
    ExpectCell(*picture, 5, 3, 'B', 14, 1);
    DrawTextPicture(screen, hidden, BlinkPhase{false, true}, *picture);
    // In the off phase the glyph is drawn in its background colour, so both colours expected for
    // the cell are 1.
    ExpectCell(*picture, 5, 3, 'B', 1, 1);
    ExpectCell(*picture, 6, 3, 'C', 14, 1);
    EXPECT_TRUE(HasBlinkingCells(screen));
    Put(screen, 5, 3, 'B', 0x1E);
    EXPECT_FALSE(HasBlinkingCells(screen));
}

TEST(WindowPicture, CursorShapes) {
    struct Case {
        int start;
        int end;
        std::optional<CursorLines> expected;
    };
    // Starts and ends up to 7 are read as lines of an 8-line cell and moved into the 14-line one:
    // 6 becomes 11, 7 becomes 12 and 0 stays 0. The values from 11 up are taken as they are, with
    // an end of 20 held to the last line, 13.
    const Case cases[] = {
        {6, 7, CursorLines{11, 12}},  // the usual underline, above the blank bottom line
        {0, 7, CursorLines{0, 12}},   // a block
        {7, 7, CursorLines{12, 12}},
        {0x20, 0, std::nullopt},  // bit 5: hidden
        {0x26, 7, std::nullopt},
        {11, 13, CursorLines{11, 13}},  // lines of the 14-line cell itself
        {12, 20, CursorLines{12, 13}},
        {7, 6, std::nullopt},  // start below end: no cursor
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorLinesInCell(CursorState{1, 1, c.start, c.end}), c.expected)
            << c.start << "-" << c.end;
    }
}

TEST(WindowPicture, CursorIsAnUnderlineInTheCellsForegroundAndBlinks) {
    TextScreen screen;
    Put(screen, 10, 5, ' ', 0x1E);
    const CursorState cursor{10, 5, 6, 7};
    auto picture = std::make_unique<Picture>();
    DrawTextPicture(screen, cursor, BlinkPhase{true, true}, *picture);
    // Cell 10,5 covers x 72 to 79 and y 56 to 69. A space has no pixels set, so colour 14 can only
    // come from the cursor.
    for (int line = 0; line < kCellHeight; ++line) {
        const int expected = line == 11 || line == 12 ? 14 : 1;
        for (int x = 72; x < 80; ++x)
            EXPECT_EQ(PixelAt(*picture, x, 56 + line), expected) << line;
    }
    EXPECT_EQ(PixelAt(*picture, 80, 56 + 11), 0);  // the next cell keeps its own
    // The second flag of BlinkPhase is the cursor's. Redrawing into the same picture must also
    // wipe the cursor left by the draw before.
    DrawTextPicture(screen, cursor, BlinkPhase{true, false}, *picture);
    ExpectCell(*picture, 10, 5, ' ', 14, 1);
    // Column 81 would begin at x 640, which in the row-by-row array is x 0 of the next line, so
    // such a cursor has to be skipped.
    DrawTextPicture(screen, CursorState{81, 5, 6, 7}, BlinkPhase{}, *picture);  // off the screen
    ExpectCell(*picture, 10, 5, ' ', 14, 1);
}

TEST(WindowPicture, FrameGoesThroughItsPalette) {
    auto frame = std::make_unique<GraphicsFrame>();
    // Frame pixels hold palette entries, while picture pixels hold the colours behind them: entry
    // 3 is set to show 12, so 12 is expected at 0,0. Entry 15 is not set here, so that check
    // relies on the palette's starting value.
    frame->pixels[0] = 3;
    frame->pixels[1] = 0;
    frame->pixels[kPictureWidth * 349 + 639] = 15;
    frame->palette[0] = 1;  // setbkcolor(1)
    frame->palette[3] = 12;
    auto picture = std::make_unique<Picture>();
    DrawFramePicture(*frame, *picture);
    EXPECT_EQ(PixelAt(*picture, 0, 0), 12);
    EXPECT_EQ(PixelAt(*picture, 1, 0), 1);
    EXPECT_EQ(PixelAt(*picture, 639, 349), 15);
    for (int y = 0; y < kPictureHeight; y += 7) {
        for (int x = 0; x < kPictureWidth; x += 13) {
            const RgbColour shown = kPcColours[PixelAt(*picture, x, y)];
            ASSERT_EQ(shown, frame->Shown(x, y)) << x << "," << y;
        }
    }
}

TEST(WindowPicture, LayoutScalesByWholeFactorsAndCentres) {
    struct Case {
        int width;
        int height;
        Aspect aspect;
        Layout expected;
    };
    // The scale is the smaller of the two whole quotients, at least 1, and the space left over is
    // halved into borders. For 1279 x 700, 1279 / 640 = 1 and 700 / 350 = 2, so the scale is 1
    // with borders of 319 and 175. FourThree needs 480 lines per step, so a height of 1080 allows
    // only 2. At 600 x 300 the offsets turn negative and the picture's edges are cut off.
    const Case cases[] = {
        {640, 350, Aspect::Native, {1, 0, 0, 640, 350, Aspect::Native}},
        {1280, 700, Aspect::Native, {2, 0, 0, 1280, 700, Aspect::Native}},
        {1279, 700, Aspect::Native, {1, 319, 175, 640, 350, Aspect::Native}},
        {1920, 1080, Aspect::Native, {3, 0, 15, 1920, 1050, Aspect::Native}},
        {2000, 800, Aspect::Native, {2, 360, 50, 1280, 700, Aspect::Native}},
        {1920, 1080, Aspect::FourThree, {2, 320, 60, 1280, 960, Aspect::FourThree}},
        {640, 480, Aspect::FourThree, {1, 0, 0, 640, 480, Aspect::FourThree}},
        {600, 300, Aspect::Native, {1, -20, -25, 640, 350, Aspect::Native}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutFor(c.width, c.height, c.aspect), c.expected) << c.width << "x" << c.height;
    // FittingScale lowers the scale asked for until the picture fits, but not below 1; the last
    // case asks for 0 in a room too small even for scale 1.
    EXPECT_EQ(FittingScale(2, 1920, 1050, Aspect::Native), 2);
    EXPECT_EQ(FittingScale(2, 1024, 768, Aspect::Native), 1);
    EXPECT_EQ(FittingScale(3, 1920, 1050, Aspect::Native), 3);
    EXPECT_EQ(FittingScale(2, 1280, 900, Aspect::FourThree), 1);
    EXPECT_EQ(FittingScale(0, 100, 100, Aspect::Native), 1);
    // Without one asked for: four fifths of the room at most, so larger on
    // a large screen.
    EXPECT_EQ(AutomaticScale(1920, 1050, Aspect::Native), 2);
    EXPECT_EQ(AutomaticScale(3840, 2100, Aspect::Native), 4);
    // Four fifths of 1600 is exactly 1280, so a picture that just fills its share is still
    // accepted.
    EXPECT_EQ(AutomaticScale(1600, 1000, Aspect::Native), 2);
    EXPECT_EQ(AutomaticScale(1024, 768, Aspect::Native), 1);
    EXPECT_EQ(AutomaticScale(640, 350, Aspect::Native), 1);
}

// 350 rows shown on 480: every row at least once, none more than twice, in
// order, the doubled rows spread evenly (never two doubled rows in a row).
TEST(WindowPicture, FourThreeRepeatsRowsByTheNearestRule) {
    std::vector<int> shown(kPictureHeight, 0);
    // Starting at -1 makes the check below refuse a first source row later than 0.
    int previous = -1;
    for (int row = 0; row < 480; ++row) {
        const int source = SourceRow(row, Aspect::FourThree);
        ASSERT_GE(source, previous);
        ASSERT_LE(source, previous + 1);
        ++shown[source];
        previous = source;
    }
    EXPECT_EQ(previous, kPictureHeight - 1);
    int doubled = 0;
    for (int row = 0; row < kPictureHeight; ++row) {
        ASSERT_GE(shown[row], 1) << row;
        ASSERT_LE(shown[row], 2) << row;
        if (shown[row] == 2) {
            ++doubled;
            if (row > 0) {
                EXPECT_EQ(shown[row - 1], 1) << row;
            }
        }
    }
    // 480 window rows over 350 picture rows, each shown once or twice, leave exactly 130 doubled.
    EXPECT_EQ(doubled, 480 - 350);
    EXPECT_EQ(SourceRow(0, Aspect::FourThree), 0);
    EXPECT_EQ(SourceRow(479, Aspect::FourThree), 349);
    EXPECT_EQ(SourceRow(200, Aspect::Native), 200);
}

// A pixel buffer together with the Canvas that points into it. Rows are pitch pixels apart, not
// width, and the fill value marks pixels that painting has not touched. A copy's canvas would
// still point at the first object's vector.
struct TestCanvas {
    TestCanvas(int width, int height, int pitch)
        : pixels(static_cast<std::size_t>(pitch) * height, 0xDEADBEEF),
          canvas{pixels.data(), pitch, width, height} {}
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * canvas.pitch + x];
    }
    // Declared before canvas because members are initialised in this order and canvas takes
    // pixels.data().
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
};

// Colour n becomes 0x100 + n, which cannot be confused with the border value 0x42 or the canvas
// fill.
CanvasColours TestColours() {
    CanvasColours colours{};
    for (int i = 0; i < 16; ++i)
        colours[i] = 0x100 + i;
    return colours;
}

TEST(WindowPicture, PaintingScalesEachPixelToASquareInsideBlackBorders) {
    auto picture = std::make_unique<Picture>();
    // The value grows by 1 to the right and by 3 downwards, modulo 16, so a picture shifted by one
    // column or one row does not match.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            (*picture)[y * kPictureWidth + x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    TestCanvas t(1400, 760, 1408);  // a pitch wider than the row
    const Layout layout = LayoutFor(1400, 760, Aspect::Native);
    ASSERT_EQ(layout.scale, 2);
    PaintBorders(layout, 0x42, t.canvas);
    const std::vector<Rect> bands = PaintRows(*picture, std::vector<bool>(kPictureHeight, true),
                                              layout, TestColours(), t.canvas);
    // Neighbouring changed rows are merged, so 350 rows at scale 2 give one band of 700 lines.
    EXPECT_EQ(bands, (std::vector<Rect>{{60, 30, 1280, 700}}));
    for (int y = 0; y < 760; ++y) {
        for (int x = 0; x < 1400; ++x) {
            const int px = (x - 60) / 2;
            const int py = (y - 30) / 2;
            const bool inside = x >= 60 && x < 1340 && y >= 30 && y < 730;
            const std::uint32_t expected =
                inside ? 0x100u + static_cast<std::uint32_t>((px + 3 * py) % 16) : 0x42u;
            ASSERT_EQ(t.At(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(t.pixels[1400], 0xDEADBEEF);  // past the row, inside the pitch: untouched
}

TEST(WindowPicture, OnlyChangedRowsArePainted) {
    auto picture = std::make_unique<Picture>();
    picture->fill(5);
    TestCanvas t(640, 480, 640);
    const Layout layout = LayoutFor(640, 480, Aspect::FourThree);
    std::vector<bool> changed(kPictureHeight, false);
    changed[0] = true;
    changed[100] = true;
    changed[101] = true;
    const std::vector<Rect> bands = PaintRows(*picture, changed, layout, TestColours(), t.canvas);
    std::set<int> painted;
    for (const Rect& band : bands)
        for (int y = band.y; y < band.y + band.height; ++y)
            painted.insert(y);
    for (int y = 0; y < 480; ++y) {
        const int source = SourceRow(y, Aspect::FourThree);
        const bool wanted = source == 0 || source == 100 || source == 101;
        // The returned bands and the canvas itself are held against the same rule in both
        // directions: a wanted row must be reported and painted, another row must be neither.
        EXPECT_EQ(painted.count(y) == 1, wanted) << y;
        EXPECT_EQ(t.At(320, y), wanted ? 0x105u : 0xDEADBEEFu) << y;
    }
}

TEST(WindowPicture, AWindowSmallerThanThePictureShowsItsMiddle) {
    auto picture = std::make_unique<Picture>();
    for (int x = 0; x < kPictureWidth; ++x)
        (*picture)[175 * kPictureWidth + x] = static_cast<std::uint8_t>(x % 16);
    TestCanvas t(600, 300, 600);
    const Layout layout = LayoutFor(600, 300, Aspect::Native);
    // The layout starts at -20,-25, so PaintRows has to leave out the rows and columns that fall
    // outside the canvas.
    PaintRows(*picture, std::vector<bool>(kPictureHeight, true), layout, TestColours(), t.canvas);
    // Window row 150 shows picture row 175; window column 0 picture column 20.
    EXPECT_EQ(t.At(0, 150), 0x100u + 20 % 16);
    EXPECT_EQ(t.At(599, 150), 0x100u + 619 % 16);
}

TEST(WindowPicture, APointOfTheWindowIsAPixelOfThePictureOrNone) {
    struct Case {
        int width, height;
        Aspect aspect;
        int x, y;
        bool inside;
        PicturePoint point;
    };
    // At scale 2, 60 + 1279 is in the last picture column, as 1279 / 2 = 639, and 60 + 1280 is the
    // first column of the right border. The last FourThree case takes its row from SourceRow, so
    // pointing must follow the same rule as painting.
    const Case cases[] = {
        {1280, 700, Aspect::Native, 0, 0, true, {0, 0}},
        {1280, 700, Aspect::Native, 1279, 699, true, {639, 349}},
        {1400, 760, Aspect::Native, 59, 30, false, {}},  // the black border
        {1400, 760, Aspect::Native, 60, 30, true, {0, 0}},
        {1400, 760, Aspect::Native, 60 + 1279, 30 + 699, true, {639, 349}},
        {1400, 760, Aspect::Native, 60 + 1280, 30, false, {}},
        {640, 480, Aspect::FourThree, 100, 479, true, {100, 349}},
        {640, 480, Aspect::FourThree, 100, 240, true, {100, SourceRow(240, Aspect::FourThree)}},
    };
    for (const Case& c : cases) {
        // No case expects -1,-1, so a PictureAt that returned true without setting the point would
        // fail.
        PicturePoint point{-1, -1};
        const bool inside = PictureAt(LayoutFor(c.width, c.height, c.aspect), c.x, c.y, point);
        EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(point, c.point) << c.x << "," << c.y;
        }
    }
}

}  // namespace
}  // namespace charvo::window
