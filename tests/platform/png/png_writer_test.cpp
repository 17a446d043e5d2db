// The PNG writer: what it writes is read back with libpng and compared.
#include "platform/png/png_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/png/png_reader.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;

class PngWriterTest : public ::testing::Test {
  protected:
    PngWriterTest() {
        std::string pattern = (fs::temp_directory_path() / "charvo-png-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~PngWriterTest() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every palette entry in stripes and blocks, and a remapped palette as
    // a chart with a background colour leaves it.
    static std::unique_ptr<GraphicsFrame> SampleFrame() {
        auto frame = std::make_unique<GraphicsFrame>();
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
                frame->pixels[y * GraphicsFrame::kWidth + x] =
                    static_cast<std::uint8_t>((x / 7 + y / 5 + (x & y & 1)) % 16);
            }
        }
        frame->palette[0] = 1;
        frame->palette[1] = 0;
        frame->palette[14] = 6;
        return frame;
    }

    fs::path dir_;
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

TEST_F(PngWriterTest, RoundTripKeepsEveryPixelAndThePalette) {
    const auto frame = SampleFrame();
    std::string error;
    ASSERT_TRUE(WritePng(*frame, Path("chart.png"), &error)) << error;

    // A 640x350 image of 4-bit palette indices, as its header says.
    const std::string bytes = Bytes(Path("chart.png"));
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(bytes, 16), 640u);
    EXPECT_EQ(BigEndian(bytes, 20), 350u);
    EXPECT_EQ(bytes[24], 4);  // bit depth
    EXPECT_EQ(bytes[25], 3);  // palette colour
    // The palette chunk follows: entry 0 shows blue, entry 1 black.
    EXPECT_EQ(bytes.substr(37, 4), "PLTE");
    EXPECT_EQ(BigEndian(bytes, 33), 48u);
    EXPECT_EQ(bytes.substr(41, 6), std::string("\x00\x00\xAA\x00\x00\x00", 6));

    auto back = std::make_unique<GraphicsFrame>();
    back->pixels.fill(99);
    ASSERT_TRUE(ReadPng(Path("chart.png"), back.get(), &error)) << error;
    EXPECT_EQ(back->palette, frame->palette);
    EXPECT_TRUE(back->pixels == frame->pixels);
}

TEST_F(PngWriterTest, ReplacesAnExistingFileAndLeavesNoWorkFile) {
    const auto frame = SampleFrame();
    {
        std::ofstream old(Path("chart.png"));
        old << "an older file";
    }
    ASSERT_TRUE(WritePng(*frame, Path("chart.png"), nullptr));
    auto back = std::make_unique<GraphicsFrame>();
    EXPECT_TRUE(ReadPng(Path("chart.png"), back.get(), nullptr));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename(), "chart.png");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PngWriterTest, ADirectoryInTheWayIsLeftAlone) {
    // The finished file is swapped into place only over a plain file; a
    // directory of that name stays where it is, with what it holds.
    fs::create_directory(Path("chart.png"));
    { std::ofstream(Path("chart.png/inside")) << "kept"; }
    std::string error;
    EXPECT_FALSE(WritePng(*SampleFrame(), Path("chart.png"), &error));
    EXPECT_NE(error.find("chart.png"), std::string::npos) << error;
    EXPECT_EQ(Bytes(Path("chart.png/inside")), "kept");
    EXPECT_FALSE(fs::exists(Path("chart.png.part")));
}

TEST_F(PngWriterTest, UnwritablePathFailsWithAMessage) {
    const auto frame = SampleFrame();
    const std::string path = Path("no-such-directory/chart.png");
    std::string error;
    EXPECT_FALSE(WritePng(*frame, path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(WritePng(*frame, path, nullptr));  // no message asked for
}

TEST_F(PngWriterTest, ReadingSomethingElseFails) {
    {
        std::ofstream text(Path("chart.png"));
        text << "not an image at all";
    }
    auto back = std::make_unique<GraphicsFrame>();
    std::string error;
    EXPECT_FALSE(ReadPng(Path("chart.png"), back.get(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadPng(Path("missing.png"), back.get(), &error));
}

}  // namespace
}  // namespace charvo
