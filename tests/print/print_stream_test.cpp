// The four printer streams, byte for byte. Expected bytes are written out
// from the printers' formats here; a decoder reads a whole stream back into
// a bitmap so that every pixel's place is checked, not only a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "print/print_graph.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int W = 640;
constexpr int H = 350;

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

std::unique_ptr<GraphicsFrame> BlankFrame() {
    return std::make_unique<GraphicsFrame>();
}

void Set(GraphicsFrame& f, int x, int y, int colour) {
    f.pixels[static_cast<std::size_t>(y) * W + x] = static_cast<std::uint8_t>(colour);
}

void Fill(GraphicsFrame& f, int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            Set(f, x, y, colour);
}

bool StartsWith(const Bytes& stream, const Bytes& prefix) {
    return stream.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), stream.begin());
}

std::string Show(const Bytes& b, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < std::min(n, b.size()); ++i)
        s += std::to_string(b[i]) + " ";
    return s;
}

// --- the decoder ---

struct Bitmap {
    std::vector<bool> dots = std::vector<bool>(W * H, false);
    bool offScreenInk = false;  // a bit set for a position outside the screen
    void Put(int x, int y, bool on) {
        if (x < 0 || x >= W || y < 0 || y >= H) {
            offScreenInk = offScreenInk || on;
            return;
        }
        dots[static_cast<std::size_t>(y) * W + x] = on;
    }
    bool At(int x, int y) const { return dots[static_cast<std::size_t>(y) * W + x]; }
};

class Reader {
  public:
    explicit Reader(const Bytes& b) : b_(b) {}
    std::uint8_t Next() {
        if (pos_ >= b_.size()) {
            ADD_FAILURE() << "stream ends early";
            return 0;
        }
        return b_[pos_++];
    }
    void Expect(const Bytes& bytes) {
        for (std::uint8_t want : bytes) {
            const std::size_t at = pos_;
            const std::uint8_t got = Next();
            if (got != want) {
                ADD_FAILURE() << "byte " << at << " is " << int(got) << ", expected " << int(want);
                return;
            }
        }
    }
    void Skip(std::size_t n) { pos_ += n; }
    std::uint8_t Peek() const { return pos_ < b_.size() ? b_[pos_] : 0; }
    bool AtEnd() const { return pos_ == b_.size(); }

  private:
    const Bytes& b_;
    std::size_t pos_ = 0;
};

// Reads an Epson stream of either orientation back into dots; checks every
// command on the way.
Bitmap DecodeEpson(const Bytes& stream, bool landscape, std::uint8_t density) {
    Bitmap map;
    Reader r(stream);
    r.Expect({27, 64, 27, 'l'});
    r.Next();
    r.Expect({13, 10, 27, 'A', 8});
    while (r.Peek() == 10)
        r.Next();
    const int bands = landscape ? 80 : 44;
    const int columns = landscape ? 350 : 640;
    for (int band = 0; band < bands; ++band) {
        r.Expect({27, '*', density, std::uint8_t(columns % 256), std::uint8_t(columns / 256)});
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t byte = r.Next();
            for (int pin = 0; pin < 8; ++pin) {
                const bool on = (byte >> (7 - pin)) & 1;
                if (landscape)  // bottom row first; the top pin is the band's left column
                    map.Put(band * 8 + pin, 349 - c, on);
                else
                    map.Put(c, band * 8 + pin, on);
            }
        }
        r.Expect({0, 13, 10});
    }
    EXPECT_TRUE(r.AtEnd()) << "bytes after the last band";
    return map;
}

Bitmap DecodeLaser(const Bytes& stream, bool landscape) {
    Bitmap map;
    Reader r(stream);
    // Skip the set-up to the start of raster graphics.
    const Bytes start = B("\x1b*r1A");
    auto it = std::search(stream.begin(), stream.end(), start.begin(), start.end());
    if (it == stream.end()) {
        ADD_FAILURE() << "no start of raster graphics";
        return map;
    }
    r.Skip(static_cast<std::size_t>(it - stream.begin()) + start.size());
    const int rows = landscape ? 640 : 350;
    const int width = landscape ? 45 : 80;
    for (int row = 0; row < rows; ++row) {
        r.Expect(B(landscape ? "\x1b*b45W" : "\x1b*b80W"));
        for (int k = 0; k < width; ++k) {
            const std::uint8_t byte = r.Next();
            for (int bit = 0; bit < 8; ++bit) {
                const bool on = (byte >> (7 - bit)) & 1;
                if (landscape)  // a screen column, from the bottom up
                    map.Put(row, 349 - 8 * k - bit, on);
                else
                    map.Put(8 * k + bit, row, on);
            }
        }
    }
    r.Expect(
        B("\x1b*rB\x0c\x1b"
          "E"));
    EXPECT_TRUE(r.AtEnd()) << "bytes after the end of the page";
    return map;
}

Bitmap Decode(const Bytes& stream, char mode) {
    switch (mode) {
        case '1':
            return DecodeEpson(stream, false, 6);
        case '2':
            return DecodeEpson(stream, true, 0);
        case '3':
            return DecodeLaser(stream, false);
        default:
            return DecodeLaser(stream, true);
    }
}

constexpr char kModes[] = {'1', '2', '3', '4'};

// --- set-up and ends ---

TEST(PrintStreamTest, SetUpBytesFollowModeAndMargins) {
    struct Case {
        char mode;
        std::int16_t left, top;
        std::string prefix;  // up to and including the first band or row command
    };
    const std::string esc = "\x1b";
    const Case cases[] = {
        {'1', 4, 0, esc + "@" + esc + "l\x04\r\n" + esc + "A\x08" + esc + "*\x06\x80\x02"},
        {'1', 4, 3, esc + "@" + esc + "l\x04\r\n" + esc + "A\x08\n\n\n" + esc + "*\x06\x80\x02"},
        // The margin command takes the low byte; no line feeds for a margin below 1.
        {'1', -3, -2, esc + "@" + esc + "l\xfd\r\n" + esc + "A\x08" + esc + "*\x06\x80\x02"},
        // Turned: the top margin moves across, the left margin down.
        {'2', 8, 11,
         esc + "@" + esc + "l\x0b\r\n" + esc + "A\x08" + std::string(8, '\n') + esc + "*" +
             std::string(1, '\0') + "\x5e\x01"},
        // Byte 26 in a margin is a number, not data: it goes out unchanged.
        {'2', 0, 26,
         esc + "@" + esc + "l\x1a\r\n" + esc + "A\x08" + esc + "*" + std::string(1, '\0') +
             "\x5e\x01"},
        {'3', 9, 0,
         esc + "E" + esc + "*t100R" + esc + "&a9C" + esc + "&a0R" + esc + "*r1A" + esc + "*b80W"},
        {'3', -5, 12, esc + "E" + esc + "*t100R" + esc + "&a-5C" + esc + "&a12R" + esc + "*r1A"},
        {'4', 5, 13,
         esc + "E" + esc + "*t75R" + esc + "&a18C" + esc + "&a5R" + esc + "*r1A" + esc + "*b45W"},
        {'4', 0, 0, esc + "E" + esc + "*t75R" + esc + "&a31C" + esc + "&a0R" + esc + "*r1A"},
        {'4', 26, 40, esc + "E" + esc + "*t75R" + esc + "&a-9C" + esc + "&a26R" + esc + "*r1A"},
    };
    const auto frame = BlankFrame();
    for (const Case& c : cases) {
        const Bytes stream = PrintStream(*frame, 0, c.mode, c.left, c.top);
        EXPECT_TRUE(StartsWith(stream, B(c.prefix)))
            << "mode " << c.mode << " margins " << c.left << "," << c.top << ": "
            << Show(stream, c.prefix.size());
    }
}

TEST(PrintStreamTest, StreamsEndAsEachPrinterExpects) {
    const auto frame = BlankFrame();
    for (char mode : {'1', '2'}) {
        const Bytes s = PrintStream(*frame, 0, mode, 4, 0);
        ASSERT_GE(s.size(), 3u);
        // No form feed or reset after the last band.
        EXPECT_EQ(Bytes(s.end() - 3, s.end()), (Bytes{0, 13, 10})) << mode;
    }
    for (char mode : {'3', '4'}) {
        const Bytes s = PrintStream(*frame, 0, mode, 4, 0);
        ASSERT_GE(s.size(), 7u);
        EXPECT_EQ(Bytes(s.end() - 7, s.end()), B("\x1b*rB\x0c\x1b"
                                                 "E"))
            << mode;
    }
}

TEST(PrintStreamTest, LengthsMatchTheFormats) {
    struct Case {
        char mode;
        std::int16_t left, top;
    };
    const Case cases[] = {{'1', 4, 0},   {'1', 0, 7},  {'1', 3, -4},  {'2', 8, 11},
                          {'2', -1, 99}, {'3', 9, 0},  {'3', -12, 5}, {'3', 99, 99},
                          {'4', 5, 13},  {'4', 0, 40}, {'4', 7, -100}};
    const auto frame = BlankFrame();
    for (const Case& c : cases) {
        const std::size_t size = PrintStream(*frame, 0, c.mode, c.left, c.top).size();
        std::size_t expected = 0;
        if (c.mode == '1' || c.mode == '2') {
            const int m = c.mode == '2' ? c.left : c.top;
            const std::size_t feeds = m > 0 ? static_cast<std::size_t>(m) : 0;
            expected = c.mode == '1' ? 10 + feeds + 44 * 648 : 10 + feeds + 80 * 358;
        } else {
            const int column = c.mode == '3' ? c.left : 31 - c.top;
            const int row = c.mode == '3' ? c.top : c.left;
            const std::size_t d1 = std::to_string(column).size();
            const std::size_t d2 = std::to_string(row).size();
            expected = (c.mode == '3' ? 14 : 13) + (4 + d1) + (4 + d2) +
                       (c.mode == '3' ? 350 * 86 : 640 * 51) + 7;
        }
        EXPECT_EQ(size, expected) << c.mode << " " << c.left << "," << c.top;
    }
}

TEST(PrintStreamTest, OtherModesSendNothing) {
    const auto frame = BlankFrame();
    EXPECT_TRUE(PrintStream(*frame, 0, '0', 4, 0).empty());
    EXPECT_TRUE(PrintStream(*frame, 0, '5', 4, 0).empty());
}

// --- where the pixels go ---

TEST(PrintStreamTest, CornerPixelsLandWhereTheFormatsPutThem) {
    auto frame = BlankFrame();
    Set(*frame, 0, 0, 15);
    Set(*frame, 639, 349, 15);
    Set(*frame, 0, 349, 15);
    Set(*frame, 639, 0, 15);
    Set(*frame, 8, 0, 15);
    Set(*frame, 1, 345, 15);

    // Upright Epson: header 10 bytes, band command 5; (0,0) is the top pin
    // of column 0, (639,349) pin 5 of the last column of band 43.
    const Bytes e1 = PrintStream(*frame, 0, '1', 0, 0);
    EXPECT_EQ(e1[15], 0x80);
    EXPECT_EQ(e1[15 + 8], 0x80);
    EXPECT_EQ(e1[10 + 43 * 648 + 5 + 639], 0x04);

    // Turned Epson: the bottom row goes first, so (0,349) opens band 0 and
    // (639,0) is the bottom pin of the very last data byte.
    const Bytes e2 = PrintStream(*frame, 0, '2', 0, 0);
    EXPECT_EQ(e2[15], 0x80);
    EXPECT_EQ(e2[15 + 4], 0x40);  // (1,345): row 345 is the fifth sent, pin 1
    EXPECT_EQ(e2[e2.size() - 4], 0x01);
    EXPECT_EQ(e2[10 + 79 * 358 + 5], 0x01);  // (639,349) opens the last band

    // Upright HP: "&a0C" and "&a0R" make the header 14 + 5 + 5 bytes.
    const Bytes h1 = PrintStream(*frame, 0, '3', 0, 0);
    const std::size_t row0 = 24 + 6;
    EXPECT_EQ(h1[row0], 0x80);
    EXPECT_EQ(h1[row0 + 1], 0x80);
    EXPECT_EQ(h1[row0 + 79], 0x01);
    EXPECT_EQ(h1[24 + 349 * 86 + 6 + 79], 0x01);

    // Turned HP: "&a31C" and "&a0R" make 13 + 6 + 5; row 0 is screen column
    // 0 from the bottom up: (0,349) first, (0,0) is bit 2 of byte 44.
    const Bytes h2 = PrintStream(*frame, 0, '4', 0, 0);
    const std::size_t col0 = 24 + 6;
    EXPECT_EQ(h2[col0], 0x80);
    EXPECT_EQ(h2[col0 + 43], 0x04);
    EXPECT_EQ(h2[col0 + 44], 0x00);
    EXPECT_EQ(h2[24 + 51 + 6], 0x08);  // (1,345)
}

// Shapes that never pack to 26: runs of neighbours, lone dots, a checker.
std::unique_ptr<GraphicsFrame> ShapesFrame(int background) {
    auto f = BlankFrame();
    Fill(*f, 20, 30, 200, 120, 3);
    Fill(*f, 60, 50, 90, 70, 0);             // black inside ink
    Fill(*f, 300, 10, 420, 90, background);  // background never prints
    Fill(*f, 303, 13, 333, 40, 12);
    for (int i = 0; i < 300; ++i)
        Set(*f, 250 + i, 40 + i % 300, 15);
    for (int y = 200; y < 260; ++y)
        for (int x = 30; x < 130; ++x)
            if ((x + y) % 2 == 0) Set(*f, x, y, 9);
    Fill(*f, 0, 0, 0, 349, 1);
    Fill(*f, 639, 0, 639, 349, 14);
    Fill(*f, 0, 349, 639, 349, 2);
    Set(*f, 637, 3, 7);
    return f;
}

TEST(PrintStreamTest, EveryStreamDecodesToTheFramesInk) {
    const int background = 5;
    const auto frame = ShapesFrame(background);
    for (char mode : kModes) {
        const Bitmap map = Decode(PrintStream(*frame, background, mode, 3, 2), mode);
        EXPECT_FALSE(map.offScreenInk) << mode;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int c = frame->At(x, y);
                const bool ink = c != 0 && c != background;
                if (map.At(x, y) != ink && ++wrong <= 3)
                    ADD_FAILURE() << "mode " << mode << " pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << mode;
    }
}

TEST(PrintStreamTest, BlackAndBackgroundNeverPrint) {
    // The renderers make the background entry show black and black show the
    // background; pixels are judged by entry, not by what they show.
    auto frame = BlankFrame();
    Fill(*frame, 0, 0, 639, 349, 9);
    Fill(*frame, 100, 100, 300, 200, 0);
    frame->palette[9] = 0;
    frame->palette[0] = 9;
    for (char mode : kModes) {
        const Bytes stream = PrintStream(*frame, 9, mode, 4, 0);
        const Bitmap map = Decode(stream, mode);
        EXPECT_EQ(std::count(map.dots.begin(), map.dots.end(), true), 0) << mode;
        const Bitmap onBlack = Decode(PrintStream(*frame, 0, mode, 4, 0), mode);
        EXPECT_TRUE(onBlack.At(5, 5)) << mode;
        EXPECT_FALSE(onBlack.At(150, 150)) << mode;
    }
}

TEST(PrintStreamTest, ByteTwentySixIsNeverSentAsData) {
    // Per mode: how to make data byte k of the first band or row hold a
    // value, and where that byte stands in the stream (margins 0).
    struct Case {
        char mode;
        void (*put)(GraphicsFrame&, int k, int bit);  // set pixel `bit` (0 = bit 7) of byte k
        std::size_t (*at)(int k);
        std::uint8_t for26;
    };
    const Case cases[] = {
        {'1', [](GraphicsFrame& f, int k, int bit) { Set(f, k, bit, 4); },
         [](int k) { return std::size_t{15} + k; }, 25},
        {'2', [](GraphicsFrame& f, int k, int bit) { Set(f, bit, 349 - k, 4); },
         [](int k) { return std::size_t{15} + k; }, 25},
        {'3', [](GraphicsFrame& f, int k, int bit) { Set(f, 8 * k + bit, 0, 4); },
         [](int k) { return std::size_t{30} + k; }, 27},
        {'4', [](GraphicsFrame& f, int k, int bit) { Set(f, 0, 349 - 8 * k - bit, 4); },
         [](int k) { return std::size_t{30} + k; }, 27},
    };
    const std::array<std::uint8_t, 3> values = {26, 25, 27};
    for (const Case& c : cases) {
        auto frame = BlankFrame();
        for (int k = 0; k < 3; ++k)
            for (int bit = 0; bit < 8; ++bit)
                if ((values[k] >> (7 - bit)) & 1) c.put(*frame, k, bit);
        const Bytes s = PrintStream(*frame, 0, c.mode, 0, 0);
        EXPECT_EQ(s[c.at(0)], c.for26) << c.mode;
        EXPECT_EQ(s[c.at(1)], 25) << c.mode;
        EXPECT_EQ(s[c.at(2)], 27) << c.mode;
    }
}

TEST(PrintStreamTest, DensityAndLineSpacingComeFromTheSettings) {
    const auto frame = BlankFrame();
    const PrintJobSettings s{'1', 0, 0, 5, 12};
    const PrintJob job = BuildPrintJob(*frame, 0, s);
    EXPECT_TRUE(StartsWith(job.bytes, Bytes{27, 64, 27, 'l', 0, 13, 10, 27, 'A', 12, 27, '*', 5}));
    // One row end per band, the last at the end of the stream.
    ASSERT_EQ(job.rowEnds.size(), 44u);
    EXPECT_EQ(job.rowEnds.front(), 10u + 648);
    EXPECT_EQ(job.rowEnds.back(), job.bytes.size());
    const PrintJob laser = BuildPrintJob(*frame, 0, {'4', 0, 0, 0, 8});
    ASSERT_EQ(laser.rowEnds.size(), 640u);
    EXPECT_EQ(laser.bytes.size() - laser.rowEnds.back(), 7u);
}

// --- real charts ---

// The 8 dots sent as one byte around (x, y) in `mode`, as the ink rule packs
// them: a decoded dot may differ from its ink only where that byte was 26.
int InkByteAt(const GraphicsFrame& f, int background, char mode, int x, int y) {
    auto ink = [&](int px, int py) {
        if (px < 0 || px >= W || py < 0 || py >= H) return 0;
        const int c = f.At(px, py);
        return c != 0 && c != background ? 1 : 0;
    };
    int byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int px = x, py = y;
        switch (mode) {
            case '1':
                py = (y / 8) * 8 + bit;
                break;
            case '2':
            case '3':
                px = (x / 8) * 8 + bit;
                break;
            default:
                py = 349 - 8 * ((349 - y) / 8) - bit;
                break;
        }
        byte = byte << 1 | ink(px, py);
    }
    return byte;
}

TEST(PrintStreamTest, RealChartsOfEveryRendererDecodeToTheirInk) {
    struct Chart {
        const char* type;
        int background;
    };
    for (const Chart& chart :
         {Chart{"A", 0}, Chart{"C", 1}, Chart{"G", 0}, Chart{"K", 0}, Chart{"I", 3}}) {
        for (char mode : kModes) {
            test::HeadlessRun run("xxxxxxxx");
            Program& p = *run.program;
            ConsoleStart(p.console);
            ResetDocument(p.doc, p.run);
            p.doc[slots::ChartTypeLetter] = chart.type;
            p.doc[slots::BackgroundColor] = std::to_string(chart.background);
            p.doc[slots::TitleText(Title::First)] = "Sales by region";
            const char* values[] = {"63", "57", "82", "57", "43", "32"};
            for (int i = 1; i <= 6; ++i) {
                p.doc[slots::Value(1, i)] = values[i - 1];
                p.doc[slots::Value(2, i)] = values[6 - i];
                p.doc[slots::ItemName(i)] = "Item " + std::to_string(i);
            }
            // Drawn as a confirmed print of this mode draws it (the laser pie for 3 and 4).
            p.run.PrintMode = mode;
            p.flags.PrintRequested = true;
            ASSERT_TRUE(EnterChartScreen(p));
            p.flags.PrintRequested = true;
            p.printer = nullptr;  // Enter is never pressed: "x" abandons the job
            DrawAndFinishChart(p);
            const GraphicsFrame& frame = p.graphics.frame();
            const int bg = p.chart.BackgroundColor;
            const Bitmap map = Decode(PrintStream(frame, bg, mode, 4, 2), mode);
            EXPECT_FALSE(map.offScreenInk);
            int inked = 0, wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int c = frame.At(x, y);
                    const bool ink = c != 0 && c != bg;
                    inked += ink;
                    if (map.At(x, y) == ink || InkByteAt(frame, bg, mode, x, y) == 26) continue;
                    if (++wrong <= 3)
                        ADD_FAILURE() << chart.type << " mode " << mode << " dot " << x << "," << y;
                }
            EXPECT_EQ(wrong, 0) << chart.type << " mode " << mode;
            EXPECT_GT(inked, 1000) << chart.type << ": the chart has ink to print";
        }
    }
}

}  // namespace
}  // namespace charvo
