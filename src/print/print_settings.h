// The print settings the print dialog fills in and the raster output reads.
// PrintMode itself lives with the document's run state, because the document
// defaults put it back to '1'.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/pstring.h"

namespace charvo {

struct PrintSettings {
    PString<40> ModeText;         // the chosen mode in words, for the dialog's texts
    std::int16_t LeftMargin = 0;  // as entered; what it moves depends on the mode
    std::int16_t TopMargin = 0;
    std::uint8_t DensityCode = 6;  // Epson bit-image mode: 6 upright, 0 turned
    std::uint8_t LineSpacing = 8;  // Epson band height in 1/72 inch
};

// What each of the four modes starts with.
struct PrintModeDefaults {
    std::string_view ModeText;
    std::uint8_t DensityCode;
    std::int16_t LeftMargin;
    std::int16_t TopMargin;
};

// '1' Epson FX upright, '2' Epson FX turned, '3' HP LaserJet upright,
// '4' HP LaserJet turned.
constexpr bool IsPrintMode(char mode) {
    return mode >= '1' && mode <= '4';
}
constexpr bool IsLandscapeMode(char mode) {
    return mode == '2' || mode == '4';
}
constexpr bool IsLaserMode(char mode) {
    return mode == '3' || mode == '4';
}

// The defaults of `mode`; any other character gets those of '1'.
constexpr PrintModeDefaults DefaultsForMode(char mode) {
    switch (mode) {
        case '2':
            return {"LANDSCAPE MODE on an EPSON FX ", 0, 8, 11};
        case '3':
            return {"PORTRAIT MODE on an HP LASERJET ", 6, 9, 0};
        case '4':
            return {"LANDSCAPE MODE on an HP LASERJET ", 0, 5, 13};
        default:
            return {"PORTRAIT MODE on an EPSON FX ", 6, 4, 0};
    }
}

}  // namespace charvo
