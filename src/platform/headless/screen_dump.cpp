/*
 * Walks the screen twice with columns and rows counted from 1, first turning each code page 437
 * character into UTF-8, then writing each attribute as two hex digits with nothing between them.
 */
#include "platform/headless/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"

namespace charvo {

std::string ScreenDump(const TextScreen& screen, const CursorState& cursor) {
    std::string out;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column)
            AppendUtf8(out, Cp437ToUnicode(screen.Char(column, row)));
        out += '\n';
    }
    out += "--\n";
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            // Two digits and the closing null: attribute 0x1F is written as "1F".
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", screen.Attr(column, row));
            out += hex;
        }
        out += '\n';
    }
    out += "cursor " + std::to_string(cursor.column) + " " + std::to_string(cursor.row) +
           (cursor.Visible() ? " visible\n" : " hidden\n");
    return out;
}

}  // namespace charvo
