/*
 * Turns a palette PNG back into a frame of 640x350 pixels holding palette indexes, plus the PC
 * colour number of each palette entry. ReadPng drives the steps: DecodePng unpacks the file at its
 * stored size, ShrinkBlocks reduces it to frame size, then the palette and the pixel indexes are
 * checked against each other. The first step that fails ends the read with one line of error text.
 * The frame is filled along the way, so its contents count only when ReadPng returns true.
 */
#include "platform/png/png_reader.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/png/png_encoder.h"

namespace charvo {

namespace {

constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;

// libpng reports errors by longjmp, so the functions that call it hold only
// trivially destructible objects; the message comes back in this record.
struct PngFailure {
    char message[160] = "";
};

// libpng requires that an error handler does not return, so this one jumps to the setjmp in
// DecodePng once the message, cut to 159 characters if longer, is stored.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Reads a palette PNG of 640x350 times a whole `*scale` (1 to kMaxScale)
// into one byte per pixel at that size.
bool DecodePng(std::FILE* file, std::vector<std::uint8_t>* pixels, int* scale, png_color* palette,
               int* paletteSize, PngFailure* failure) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    png_colorp filePalette = nullptr;
    int count = 0;
    // The division rounds down, so the products are compared too: width 1280 gives 2 and needs
    // height 700, while 1300 also gives 2 but is refused because 640 * 2 is 1280.
    const png_uint_32 times = width / kWidth;
    if (times < 1 || times > kMaxScale || width != kWidth * times || height != kHeight * times ||
        type != PNG_COLOR_TYPE_PALETTE || depth > 8 ||
        png_get_PLTE(png, info, &filePalette, &count) == 0 || count > 16) {
        std::snprintf(failure->message, sizeof failure->message,
                      "not a 640x350 palette image of 16 colours (or a whole multiple of it)");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The source array belongs to libpng and goes away with `info`; the limit of 16 checked above
    // keeps the copy inside the caller's array.
    for (int i = 0; i < count; ++i)
        palette[i] = filePalette[i];
    *paletteSize = count;
    *scale = static_cast<int>(times);
    // Indexes of 1, 2 or 4 bits are spread out with their values unchanged. This must be set
    // before png_read_update_info.
    png_set_packing(png);  // one byte per pixel
    png_read_update_info(png, info);
    pixels->resize(std::size_t{width} * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &(*pixels)[y * width];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The 1x frame of a picture `scale` times as large, when each of its
// scale x scale blocks is of one colour.
bool ShrinkBlocks(const std::vector<std::uint8_t>& pixels, int scale, GraphicsFrame* frame) {
    const std::size_t wide = std::size_t{kWidth} * scale;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t top = static_cast<std::size_t>(y) * scale;
            const std::size_t left = static_cast<std::size_t>(x) * scale;
            // The top left pixel stands for its block. At scale 2, frame pixel (3, 1) reads index
            // 2 * 1280 + 6 = 2566 and compares it with 2567, 3846 and 3847.
            const std::uint8_t colour = pixels[top * wide + left];
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    if (pixels[(top + dy) * wide + left + dx] != colour) return false;
                }
            }
            frame->pixels[y * kWidth + x] = colour;
        }
    }
    return true;
}

void Report(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

}  // namespace

bool ReadPng(const std::string& path, GraphicsFrame* frame, std::string* error, int* scale) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Report(error, "cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    PngFailure failure;
    png_color palette[16];
    int count = 0;
    std::vector<std::uint8_t> pixels;
    int times = 1;
    const bool ok = DecodePng(file, &pixels, &times, palette, &count, &failure);
    std::fclose(file);
    if (!ok) {
        Report(error, "cannot read " + path + ": " + failure.message);
        return false;
    }
    if (!ShrinkBlocks(pixels, times, frame)) {
        Report(error, "cannot read " + path + ": its pixels are not " + std::to_string(times) +
                          "x" + std::to_string(times) + " blocks of one colour");
        return false;
    }
    if (scale != nullptr) *scale = times;
    // Entries from `count` on keep their default colours.
    frame->palette = GraphicsFrame::DefaultPalette();
    for (int i = 0; i < count; ++i) {
        const RgbColour shown{palette[i].red, palette[i].green, palette[i].blue};
        int pc = 0;
        // Only an exact RGB match counts; reaching 16 means none was found.
        while (pc < 16 && kPcColours[pc] != shown)
            ++pc;
        if (pc == 16) {
            Report(error, "cannot read " + path + ": palette entry " + std::to_string(i) +
                              " is not a PC colour");
            return false;
        }
        frame->palette[i] = static_cast<std::uint8_t>(pc);
    }
    // Pixel bits can name more entries than the palette has: with 4 entries, a 4-bit pixel of 5 is
    // refused here.
    for (std::uint8_t p : frame->pixels) {
        if (p >= count) {
            Report(error, "cannot read " + path + ": a pixel has no palette entry");
            return false;
        }
    }
    return true;
}

}  // namespace charvo
