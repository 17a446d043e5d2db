// The PNGs as other programs read them: libpng, zlib's inflate on its own
// and a web browser each decode every chart type, an enlarged chart and the
// pictures that stretch the encoder's codes to exactly the frame's colours.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/chart_test_support.h"
#include "platform/png/png_encoder.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;

struct Picture {
    std::string name;
    std::shared_ptr<const GraphicsFrame> frame;
    int scale = 1;
};

// Nothing repeats: every byte a literal, the literal code full.
std::shared_ptr<GraphicsFrame> Noise() {
    auto frame = std::make_shared<GraphicsFrame>();
    std::mt19937 random(29);
    for (std::uint8_t& p : frame->pixels)
        p = static_cast<std::uint8_t>(random() % 16);
    return frame;
}

// Byte values as often as the Fibonacci numbers, shuffled, over a flat
// background: literal codes of many lengths, the rarest long.
std::shared_ptr<GraphicsFrame> SkewedBytes() {
    auto frame = std::make_shared<GraphicsFrame>();
    frame->pixels.fill(1);
    Bytes bytes;
    std::uint32_t a = 1;
    std::uint32_t b = 1;
    for (int value = 0; value < 22; ++value, b += a, a = b - a)
        bytes.insert(bytes.end(), a, static_cast<std::uint8_t>(value * 11 + 3));
    std::mt19937 random(1951);
    std::shuffle(bytes.begin(), bytes.end(), random);
    for (std::size_t i = 0; i < bytes.size() && 2 * i + 1 < frame->pixels.size(); ++i) {
        frame->pixels[2 * i] = bytes[i] >> 4;
        frame->pixels[2 * i + 1] = bytes[i] & 15;
    }
    return frame;
}

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    for (char type = 'A'; type <= 'M'; ++type) {
        pictures.push_back(Picture{std::string("type ") + type,
                                   std::make_shared<GraphicsFrame>(test::DrawnFullDocument(type))});
    }
    auto remapped = std::make_shared<GraphicsFrame>(*pictures[2].frame);
    remapped->palette[0] = 1;  // a background colour chosen
    remapped->palette[1] = 0;
    pictures.push_back(Picture{"type C on blue", remapped});
    pictures.push_back(Picture{"type K 3 times", pictures[10].frame, 3});
    pictures.push_back(Picture{"noise", Noise()});
    pictures.push_back(Picture{"noise 2 times", pictures.back().frame, 2});
    pictures.push_back(Picture{"skewed bytes", SkewedBytes()});
    return pictures;
}

// The colours a decoder must show: three bytes a pixel, row by row.
Bytes ExpectedRgb(const Picture& picture) {
    const int s = picture.scale;
    Bytes rgb;
    rgb.reserve(static_cast<std::size_t>(kWidth * s) * kHeight * s * 3);
    for (int y = 0; y < kHeight * s; ++y) {
        for (int x = 0; x < kWidth * s; ++x) {
            const std::uint8_t entry = picture.frame->pixels[(y / s) * kWidth + x / s];
            const RgbColour& c = kPcColours[picture.frame->palette[entry] & 15];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    return rgb;
}

// The first pixel where the two differ, for the failure message.
std::string FirstDifference(const Bytes& got, const Bytes& want, int width) {
    if (got.size() != want.size())
        return std::to_string(got.size()) + " bytes instead of " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            const std::size_t pixel = i / 3;
            return "pixel " + std::to_string(pixel % width) + "," + std::to_string(pixel / width);
        }
    }
    return "none";
}

class PngDecodersTest : public ::testing::TestWithParam<Picture> {
  protected:
    Bytes Png() const { return EncodePng(*GetParam().frame, GetParam().scale); }
    int Width() const { return kWidth * GetParam().scale; }
};

TEST_P(PngDecodersTest, Libpng) {
    const Bytes png = Png();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGB;
    Bytes rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(Width()));
    const Bytes want = ExpectedRgb(GetParam());
    EXPECT_TRUE(rgb == want) << FirstDifference(rgb, want, Width());
}

std::uint32_t BigEndian(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Reads the file with nothing but zlib: the chunks and their CRCs, the
// palette, and the image data inflated in one piece, which must end exactly
// where the rows do.
TEST_P(PngDecodersTest, ZlibInflate) {
    const Bytes png = Png();
    ASSERT_GT(png.size(), 8u);
    Bytes palette;
    Bytes data;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        const std::uint8_t* body = &png[at + 8];
        EXPECT_EQ(crc32(0, &png[at + 4], length + 4), BigEndian(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            width = BigEndian(png, at + 8);
            height = BigEndian(png, at + 12);
            EXPECT_EQ(body[8], 4);  // bits per pixel
            EXPECT_EQ(body[9], 3);  // palette
        } else if (type == "PLTE") {
            palette.assign(body, body + length);
        } else if (type == "IDAT") {
            data.insert(data.end(), body, body + length);
        }
        at += 12 + length;
    }
    ASSERT_EQ(width, static_cast<std::uint32_t>(Width()));
    const std::size_t rowBytes = 1 + width / 2;
    Bytes rows(rowBytes * height + 1);  // one byte more: nothing may come after the rows
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = data.data();
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = rows.data();
    z.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&z, Z_FINISH);
    const std::string message = z.msg != nullptr ? z.msg : "";
    const uLong produced = z.total_out;
    inflateEnd(&z);
    ASSERT_EQ(result, Z_STREAM_END) << message;
    ASSERT_EQ(produced, rowBytes * height);
    EXPECT_EQ(z.avail_in, 0u);  // the checksum read, nothing left over
    Bytes rgb;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = &rows[y * rowBytes];
        ASSERT_EQ(row[0], 0) << "row " << y << ": a filter this reader does not undo";
        for (std::uint32_t x = 0; x < width; ++x) {
            const int entry = x % 2 == 0 ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 15;
            ASSERT_LT(static_cast<std::size_t>(3 * entry + 2), palette.size());
            rgb.insert(rgb.end(), palette.begin() + 3 * entry, palette.begin() + 3 * entry + 3);
        }
    }
    const Bytes want = ExpectedRgb(GetParam());
    EXPECT_TRUE(rgb == want) << FirstDifference(rgb, want, Width());
}

INSTANTIATE_TEST_SUITE_P(Charts, PngDecodersTest, ::testing::ValuesIn(Pictures()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

std::string Base64(const Bytes& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (i + 1 < bytes.size()) group |= std::uint32_t{bytes[i + 1]} << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

// FNV-1a over the colours, as the page below computes it.
std::uint32_t Fnv(const Bytes& rgb) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : rgb)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

std::string Shell(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Headless Chromium draws each PNG onto a canvas and writes the size and a
// hash of the colours it shows into the page, which it then prints.
TEST(PngBrowserTest, ChromiumShowsTheFramesColours) {
    if (Shell("command -v chromium").empty()) GTEST_SKIP() << "no chromium on the PATH";
    std::string pattern = (fs::temp_directory_path() / "charvo-browser-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    const std::vector<Picture> pictures = Pictures();
    std::string page =
        "<!DOCTYPE html><html><body><pre id=out></pre><script>\n"
        "function run() {\n"
        "  const lines = [];\n"
        "  for (const img of document.images) {\n"
        "    const canvas = document.createElement('canvas');\n"
        "    canvas.width = img.naturalWidth; canvas.height = img.naturalHeight;\n"
        "    const g = canvas.getContext('2d');\n"
        "    g.drawImage(img, 0, 0);\n"
        "    const rgba = g.getImageData(0, 0, canvas.width, canvas.height).data;\n"
        "    let hash = 2166136261;\n"
        "    for (let i = 0; i < rgba.length; i += 4)\n"
        "      for (let k = 0; k < 3; ++k) hash = Math.imul(hash ^ rgba[i + k], 16777619) >>> 0;\n"
        "    lines.push(img.id + ' ' + canvas.width + 'x' + canvas.height + ' ' + hash);\n"
        "  }\n"
        "  document.getElementById('out').textContent = 'decoded\\n' + lines.join('\\n');\n"
        "}\n"
        "window.addEventListener('load', run);\n"
        "</script>\n";
    std::string expected = "decoded";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        page += "<img id=p" + std::to_string(i) + " src=\"data:image/png;base64," +
                Base64(EncodePng(*picture.frame, picture.scale)) + "\">\n";
        expected += "\np" + std::to_string(i) + " " + std::to_string(kWidth * picture.scale) + "x" +
                    std::to_string(kHeight * picture.scale) + " " +
                    std::to_string(Fnv(ExpectedRgb(picture)));
    }
    page += "</body></html>\n";
    std::ofstream(dir / "page.html") << page;
    // Its profile, cache and crash reports stay in the scratch folder; as
    // root it runs only without its sandbox.
    const std::string home = (dir / "home").string();
    std::string command = "env HOME='" + home + "' XDG_CONFIG_HOME='" + home;
    command += "' XDG_CACHE_HOME='" + home + "' timeout 120 chromium --headless --no-sandbox";
    command += " --disable-gpu --no-first-run --user-data-dir='" + (dir / "profile").string();
    command += "' --virtual-time-budget=20000 --dump-dom 'file://" + (dir / "page.html").string();
    command += "' 2>/dev/null";
    // A busy machine now and then prints the page before its script has
    // run; it is asked again, a few times at most.
    const std::string kOut = "<pre id=\"out\">";
    std::string dom;
    for (int attempt = 0; attempt < 3 && dom.find(kOut + "decoded") == std::string::npos; ++attempt)
        dom = Shell(command);
    fs::remove_all(dir);
    const std::size_t start = dom.find(kOut);
    if (start == std::string::npos)
        GTEST_SKIP() << "chromium did not start here (no page came back)";
    // A page printed before its script ran says nothing of the PNGs.
    if (dom.find(kOut + "decoded") == std::string::npos)
        GTEST_SKIP() << "chromium printed the page before its script ran, three times";
    const std::size_t text = start + kOut.size();
    const std::string shown = dom.substr(text, dom.find("</pre>", text) - text);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace charvo
