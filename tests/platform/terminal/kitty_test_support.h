// Reads a chart image back out of kitty graphics commands, checking the
// rules of the protocol's chunked transmission on the way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace charvo::terminal {

inline std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) {
            ADD_FAILURE() << "not base64: " << int(c);
            return {};
        }
        bits = (bits << 6) | std::uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(std::uint8_t(bits >> count));
        }
    }
    return out;
}

// The commands "ESC _ G control ; payload ESC \" of one transmission.
struct KittyCommand {
    std::string control;
    std::string payload;
};

inline std::vector<KittyCommand> KittyCommands(std::string_view bytes) {
    std::vector<KittyCommand> commands;
    std::size_t at = 0;
    while ((at = bytes.find("\033_G", at)) != std::string_view::npos) {
        const std::size_t end = bytes.find("\033\\", at);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "unterminated command";
            break;
        }
        const std::string_view body = bytes.substr(at + 3, end - at - 3);
        const std::size_t semicolon = body.find(';');
        commands.push_back({std::string(body.substr(0, semicolon)),
                            semicolon == std::string_view::npos
                                ? std::string()
                                : std::string(body.substr(semicolon + 1))});
        at = end + 2;
    }
    return commands;
}

// The payload of a PNG transmission: the first command says a=T and
// f=100; chunks hold at most 4096 base64 bytes, all but the last a multiple
// of 4 and marked m=1, the last m=0 (or no m at all when it is the only one).
inline std::vector<std::uint8_t> KittyPayload(std::string_view bytes) {
    const std::vector<KittyCommand> commands = KittyCommands(bytes);
    if (commands.empty()) {
        ADD_FAILURE() << "no kitty command";
        return {};
    }
    EXPECT_NE(commands[0].control.find("a=T"), std::string::npos) << commands[0].control;
    EXPECT_NE(commands[0].control.find("f=100"), std::string::npos) << commands[0].control;
    std::string base64;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const KittyCommand& c = commands[i];
        const bool last = i + 1 == commands.size();
        EXPECT_LE(c.payload.size(), 4096u) << "chunk " << i;
        if (!last) {
            EXPECT_EQ(c.payload.size() % 4, 0u) << "chunk " << i;
        }
        const bool more = c.control.find("m=1") != std::string::npos;
        EXPECT_EQ(more, !last) << "chunk " << i << ": " << c.control;
        if (last && commands.size() > 1) {
            EXPECT_NE(c.control.find("m=0"), std::string::npos) << c.control;
        }
        base64 += c.payload;
    }
    return DecodeBase64(base64);
}

}  // namespace charvo::terminal
