// The PNG encoders side by side on the same frames: this program's own,
// libpng at its default level and at its fastest, and libdeflate at its
// fastest and default levels over the same filtered rows. Each frame is read
// back from a PNG the program wrote (ReadPng), so the pixels are a real
// chart's. The encoders take turns, frame by frame, round by round, and each
// one's median time per frame counts, so a busy moment of the machine weighs
// on all of them alike.
// Usage: charvo_png_encoders [--rounds=N] FILE.png...
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/png/png_encoder.h"
#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"

namespace charvo {
namespace {

constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;
constexpr int kRowBytes = 1 + kWidth / 2;

using Bytes = std::vector<std::uint8_t>;

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng as an application would call it for a 4-bit palette image.
Bytes LibpngEncode(const GraphicsFrame& frame, int level) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    if (level >= 0) png_set_compression_level(png, level);
    png_set_IHDR(png, info, kWidth, kHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const RgbColour& c = kPcColours[frame.palette[i] & 15];
        palette[i] = png_color{c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, const_cast<png_bytep>(&frame.pixels[y * kWidth]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libdeflate on the rows as PNG filters them with filter 0; the size counts
// the zlib stream and the 57 bytes of signature and chunks around it.
Bytes LibdeflateEncode(const GraphicsFrame& frame, libdeflate_compressor* compressor) {
    Bytes rows(static_cast<std::size_t>(kRowBytes) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = &rows[static_cast<std::size_t>(y) * kRowBytes];
        row[0] = 0;
        for (int x = 0; x < kWidth / 2; ++x)
            row[1 + x] = static_cast<std::uint8_t>((frame.pixels[y * kWidth + 2 * x] << 4) |
                                                   frame.pixels[y * kWidth + 2 * x + 1]);
    }
    Bytes out(libdeflate_zlib_compress_bound(compressor, rows.size()));
    out.resize(
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size()));
    out.resize(out.size() + 8 + 25 + 12 + 48 + 12 + 12);
    return out;
}

struct Encoder {
    const char* name;
    std::function<Bytes(const GraphicsFrame&)> encode;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The spread of a set of times: the lower and upper quartile over the median.
std::pair<double, double> Quartiles(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {0, 0};
    return {v[v.size() / 4], v[(3 * v.size()) / 4]};
}

int Run(int argc, char** argv) {
    int rounds = 21;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: charvo_png_encoders [--rounds=N] FILE.png...\n");
        return 2;
    }
    std::vector<std::unique_ptr<GraphicsFrame>> frames;
    for (const std::string& path : paths) {
        auto frame = std::make_unique<GraphicsFrame>();
        std::string error;
        if (!ReadPng(path, frame.get(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        frames.push_back(std::move(frame));
    }
    libdeflate_compressor* fastest = libdeflate_alloc_compressor(1);
    libdeflate_compressor* usual = libdeflate_alloc_compressor(6);
    const Encoder encoders[] = {
        {"own", [](const GraphicsFrame& f) { return EncodePng(f); }},
        {"libpng-6", [](const GraphicsFrame& f) { return LibpngEncode(f, -1); }},
        {"libpng-1", [](const GraphicsFrame& f) { return LibpngEncode(f, Z_BEST_SPEED); }},
        {"libdeflate-1", [&](const GraphicsFrame& f) { return LibdeflateEncode(f, fastest); }},
        {"libdeflate-6", [&](const GraphicsFrame& f) { return LibdeflateEncode(f, usual); }},
    };
    constexpr std::size_t kEncoders = std::size(encoders);
    // times[e][f]: encoder e's times on frame f, one per round.
    std::vector<std::vector<std::vector<double>>> times(
        kEncoders, std::vector<std::vector<double>>(frames.size()));
    std::vector<std::vector<std::size_t>> sizes(kEncoders, std::vector<std::size_t>(frames.size()));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (std::size_t k = 0; k < kEncoders; ++k) {
                // A different encoder goes first each round and frame.
                const std::size_t e = (k + round + f) % kEncoders;
                const auto start = std::chrono::steady_clock::now();
                const Bytes png = encoders[e].encode(*frames[f]);
                const auto end = std::chrono::steady_clock::now();
                times[e][f].push_back(
                    std::chrono::duration<double, std::micro>(end - start).count());
                sizes[e][f] = png.size();
            }
        }
    }
    libdeflate_free_compressor(fastest);
    libdeflate_free_compressor(usual);

    std::printf("%-14s", "frame");
    for (const Encoder& e : encoders)
        std::printf(" %16s", e.name);
    std::printf("   own/libpng-6\n");
    double worstRatio = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::string& path = paths[f];
        const std::string name = path.substr(path.find_last_of('/') + 1);
        std::printf("%-14s", name.c_str());
        for (std::size_t e = 0; e < kEncoders; ++e)
            std::printf(" %7zu B %5.0f us", sizes[e][f], Median(times[e][f]));
        const double ratio = static_cast<double>(sizes[0][f]) / static_cast<double>(sizes[1][f]);
        worstRatio = std::max(worstRatio, ratio);
        std::printf("   %.2f\n", ratio);
    }
    std::printf("%-14s", "all frames");
    for (std::size_t e = 0; e < kEncoders; ++e) {
        std::size_t total = 0;
        std::vector<double> perRound(static_cast<std::size_t>(rounds), 0.0);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            total += sizes[e][f];
            for (int r = 0; r < rounds; ++r)
                perRound[r] += times[e][f][r];
        }
        for (double& t : perRound)
            t /= static_cast<double>(frames.size());
        const auto [low, high] = Quartiles(perRound);
        std::printf(" %7zu B %5.0f us", total / frames.size(), Median(perRound));
        std::fprintf(stderr, "%s: mean per frame %.0f us (quartiles %.0f-%.0f over %d rounds)\n",
                     encoders[e].name, Median(perRound), low, high, rounds);
    }
    std::printf("   worst %.2f\n", worstRatio);
    return 0;
}

}  // namespace
}  // namespace charvo

int main(int argc, char** argv) {
    return charvo::Run(argc, argv);
}
