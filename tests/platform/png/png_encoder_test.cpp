// The PNG encoder: every kind of picture it may meet decodes, through
// libpng's own inflate, to exactly the frame it was given.
#include "platform/png/png_encoder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>

#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using Painter = std::function<std::uint8_t(int x, int y)>;

struct PictureCase {
    const char* name;
    Painter paint;
    std::size_t largestFile;  // what the encoder must at least achieve
};

void PrintTo(const PictureCase& picture, std::ostream* out) {
    *out << picture.name;
}

std::unique_ptr<GraphicsFrame> Paint(const Painter& paint) {
    auto frame = std::make_unique<GraphicsFrame>();
    for (int y = 0; y < GraphicsFrame::kHeight; ++y)
        for (int x = 0; x < GraphicsFrame::kWidth; ++x)
            frame->pixels[y * GraphicsFrame::kWidth + x] = paint(x, y);
    return frame;
}

std::uint8_t Noise(int x, int y) {
    // A fixed pseudo-random picture: nothing repeats, every byte a literal.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<std::uint8_t>(h & 15);
}

const PictureCase kPictures[] = {
    // Rows that repeat the one before: long matches across the rows; all
    // zeros, filter bytes too, are one run, cheaper than the row above.
    {"blank", [](int, int) -> std::uint8_t { return 0; }, 400},
    {"one colour", [](int, int) -> std::uint8_t { return 15; }, 1000},
    // Runs that end in the middle of a byte and rows that repeat the one above.
    {"vertical stripes", [](int x, int) -> std::uint8_t { return (x / 3) % 16; }, 1000},
    // Rows that differ from each other but are runs inside.
    {"horizontal bands", [](int, int y) -> std::uint8_t { return (y / 2) % 16; }, 1800},
    // A dither: the byte before never repeats, nor the row above; two rows up does.
    {"checkerboard", [](int x, int y) -> std::uint8_t { return ((x + y) & 1) ? 9 : 4; }, 1300},
    // A fill pattern's hatch: repeats only 8 pixels across or 8 rows up.
    {"hatch", [](int x, int y) -> std::uint8_t { return (x + 3 * y) % 8 < 2 ? 14 : 1; }, 2000},
    // Bars and outlines on a background, as a chart is drawn.
    {"blocks",
     [](int x, int y) -> std::uint8_t {
         if (x % 80 == 0 || y % 50 == 0) return 15;
         return (x / 80 + y / 50) % 2 ? 1 : 0;
     },
     1000},
    {"noise", Noise, 115000},
    // Every pixel value in the last column and the last row: nothing is
    // dropped at the edges.
    {"edges",
     [](int x, int y) -> std::uint8_t {
         if (x == GraphicsFrame::kWidth - 1 || y == GraphicsFrame::kHeight - 1)
             return static_cast<std::uint8_t>((x + y) % 16);
         return 2;
     },
     2000},
};

class PngEncoderTest : public ::testing::TestWithParam<PictureCase> {
  protected:
    PngEncoderTest() {
        std::string pattern = (fs::temp_directory_path() / "charvo-enc-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~PngEncoderTest() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(PngEncoderTest, DecodesToTheSameFrame) {
    const auto frame = Paint(GetParam().paint);
    frame->palette[0] = 3;  // a remapped background stays in the palette
    const std::string path = (dir_ / "picture.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(*frame, path, &error)) << error;
    auto back = std::make_unique<GraphicsFrame>();
    back->pixels.fill(99);
    ASSERT_TRUE(ReadPng(path, back.get(), &error)) << error;
    EXPECT_EQ(back->palette, frame->palette);
    EXPECT_TRUE(back->pixels == frame->pixels);
}

TEST_P(PngEncoderTest, CompressesAsAChartNeeds) {
    const auto frame = Paint(GetParam().paint);
    EXPECT_LE(EncodePng(*frame).size(), GetParam().largestFile);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoderTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(PngEncoderRandomTest, RandomBlocksRoundTrip) {
    // Random rectangles over random noise: matches of every length, ending
    // at every place in a row.
    std::mt19937 random(20261222);
    const fs::path dir =
        fs::temp_directory_path() / ("charvo-enc-random-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int round = 0; round < 20; ++round) {
        auto frame = Paint([&](int, int) { return static_cast<std::uint8_t>(random() % 16); });
        for (int r = 0; r < 40; ++r) {
            const int x0 = random() % GraphicsFrame::kWidth;
            const int y0 = random() % GraphicsFrame::kHeight;
            const int x1 = std::min<int>(GraphicsFrame::kWidth, x0 + 1 + random() % 600);
            const int y1 = std::min<int>(GraphicsFrame::kHeight, y0 + 1 + random() % 300);
            const auto colour = static_cast<std::uint8_t>(random() % 16);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    frame->pixels[y * GraphicsFrame::kWidth + x] = colour;
        }
        const std::string path = (dir / "random.png").string();
        std::string error;
        ASSERT_TRUE(WritePng(*frame, path, &error)) << error;
        auto back = std::make_unique<GraphicsFrame>();
        ASSERT_TRUE(ReadPng(path, back.get(), &error)) << error << " in round " << round;
        ASSERT_TRUE(back->pixels == frame->pixels) << "round " << round;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace charvo
