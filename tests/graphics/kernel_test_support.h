// A graphics kernel just after initgraph, and ways to look at its pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/graphics_kernel.h"

namespace charvo::test {

// The pixels of one colour (or of any colour but 0) lie within this box.
struct InkBox {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool Empty() const { return x2 < x1; }
    int Width() const { return x2 - x1 + 1; }
    int Height() const { return y2 - y1 + 1; }
    bool operator==(const InkBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const InkBox& b) {
    return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

constexpr int kAnyInk = -1;

class KernelTest : public ::testing::Test {
  protected:
    KernelTest() : owned_(std::make_unique<GraphicsKernel>()), g(*owned_) {
        int driver = GraphDriver::kEga;
        int mode = GraphDriver::kEgaHiMode;
        g.initgraph(driver, mode, "");
    }

    int Pixel(int x, int y) const { return g.frame().At(x, y); }

    InkBox Ink(int color = kAnyInk) const {
        InkBox box{GraphicsFrame::kWidth, GraphicsFrame::kHeight, -1, -1};
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
                const int p = Pixel(x, y);
                if (color == kAnyInk ? p == 0 : p != color) continue;
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x);
                box.y2 = std::max(box.y2, y);
            }
        }
        return box.x2 < 0 ? InkBox{} : box;
    }

    int Count(int color) const {
        int n = 0;
        for (std::uint8_t p : g.frame().pixels)
            n += p == color;
        return n;
    }

    // True when every pixel outside the box is still `background`: the
    // drawing stayed inside.
    bool OnlyInside(int x1, int y1, int x2, int y2, int background = 0) const {
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
                const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                if (!inside && Pixel(x, y) != background) return false;
            }
        }
        return true;
    }

  private:
    std::unique_ptr<GraphicsKernel> owned_;

  protected:
    GraphicsKernel& g;
};

}  // namespace charvo::test
