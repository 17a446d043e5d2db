// How much of two pictures is the same: for each pair of PNG files given,
// the share of pixels with the same colour, one line "SHARE A B" each (the
// share 0 when the sizes differ or a file cannot be read). For the vector
// exports' tests, which compare a renderer's picture with the PNG export.
//
//     picture_match A.png B.png [A2.png B2.png ...]
#include <png.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Picture {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgb;
};

std::optional<Picture> Read(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

double Share(const char* a, const char* b) {
    const std::optional<Picture> pa = Read(a);
    const std::optional<Picture> pb = Read(b);
    if (!pa || !pb || pa->width != pb->width || pa->height != pb->height) return 0;
    const std::size_t pixels = static_cast<std::size_t>(pa->width) * pa->height;
    std::size_t same = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const png_byte* x = &pa->rgb[i * 3];
        const png_byte* y = &pb->rgb[i * 3];
        same += x[0] == y[0] && x[1] == y[1] && x[2] == y[2] ? 1 : 0;
    }
    return pixels == 0 ? 0 : static_cast<double>(same) / static_cast<double>(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fputs("usage: picture_match A.png B.png [A2.png B2.png ...]\n", stderr);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2)
        std::printf("%.6f %s %s\n", Share(argv[i], argv[i + 1]), argv[i], argv[i + 1]);
    return 0;
}
