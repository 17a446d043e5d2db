/*
 * Builds the escape commands that show a PNG in a kitty-protocol terminal and later delete it, as
 * strings for the caller to write. The PNG is base64-encoded whole before it is cut into chunks,
 * so padding can appear only in the last one.
 */
#include "platform/terminal/kitty_image.h"

namespace charvo::terminal {

std::string Base64(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < size) {
        const bool two = i + 1 < size;
        // One leftover byte gives two digits and "==", two give three digits and "=".
        const std::uint32_t v = (data[i] << 16) | (two ? data[i + 1] << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += two ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string KittyPngImage(const std::vector<std::uint8_t>& png, int columns, int rows) {
    const std::string payload = Base64(png.data(), png.size());
    // Retransmitting an id deletes the old image with its placements.
    std::string out = "\033_Ga=T,f=100,i=" + std::to_string(kKittyChartId) +
                      ",q=2,C=1,c=" + std::to_string(columns) + ",r=" + std::to_string(rows);
    std::size_t at = 0;
    // Runs once even for an empty payload, so the opened command is still terminated.
    do {
        // Every chunk but the last must be a multiple of 4; 4096 is.
        const std::size_t length = std::min(kKittyChunkBytes, payload.size() - at);
        const bool more = at + length < payload.size();
        if (at > 0) out += "\033_G";
        // 5000 base64 characters go out as 4096 with m=1, then 904 with m=0; a single chunk needs
        // no m.
        out += more ? (at == 0 ? ",m=1;" : "m=1;") : (at == 0 ? ";" : "m=0;");
        out.append(payload, at, length);
        out += "\033\\";
        at += length;
    } while (at < payload.size());
    return out;
}

std::string KittyChartRemoval() {
    return "\033_Ga=d,d=I,i=" + std::to_string(kKittyChartId) + ",q=2\033\\";
}

}  // namespace charvo::terminal
