// The graphics screen as memory: 640x350 pixels, each a palette entry 0-15,
// and the palette that says which PC colour each entry shows. The graphics
// kernel draws into it; a display backend or the PNG writer only reads it.
#pragma once

#include <array>
#include <cstdint>

namespace charvo {

struct RgbColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const RgbColour&) const = default;
};

// The 16 colours of the PC adapters, in their numbering: 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey,
// 9-15 the bright versions of 1-7, 15 white. Brown is the adapter's dark
// yellow with halved green, as the monitors showed it.
inline constexpr std::array<RgbColour, 16> kPcColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Pixels hold palette entries; palette entry i shows PC colour palette[i]
// (0-15, an index into kPcColours). The default palette shows entry i as
// colour i; setbkcolor and setpalette remap entries without touching pixels,
// as the adapter's palette registers did.
struct GraphicsFrame {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;

    std::array<std::uint8_t, kWidth * kHeight> pixels{};
    std::array<std::uint8_t, 16> palette = DefaultPalette();

    static constexpr std::array<std::uint8_t, 16> DefaultPalette() {
        std::array<std::uint8_t, 16> identity{};
        for (int i = 0; i < 16; ++i)
            identity[i] = static_cast<std::uint8_t>(i);
        return identity;
    }

    // The palette entry at (x, y); the caller keeps x and y on the frame.
    std::uint8_t At(int x, int y) const { return pixels[y * kWidth + x]; }
    // The colour a viewer sees at (x, y).
    RgbColour Shown(int x, int y) const { return kPcColours[palette[At(x, y)] & 15]; }

    bool operator==(const GraphicsFrame&) const = default;
};

}  // namespace charvo
