// A black-and-white picture as the bytes of a PNG file: one bit a pixel,
// with its resolution recorded, so that a viewer or a print queue sizes it
// as the sheet it shows. The paper pictures of a print are written so.
#pragma once

#include <cstdint>
#include <vector>

namespace charvo {

struct BilevelPicture {
    int width = 0;
    int height = 0;
    int dotsPerInch = 72;
    std::vector<std::uint8_t> ink;  // one per pixel, row by row: non-zero is black
};

std::vector<std::uint8_t> EncodeBilevelPng(const BilevelPicture& picture);

}  // namespace charvo
