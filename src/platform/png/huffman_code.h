// Huffman codes as deflate writes them: code lengths from symbol
// frequencies, at most so many bits long, and the canonical codes that the
// lengths alone describe (RFC 1951, 3.2.2).
#pragma once

#include <cstdint>

namespace charvo::huffman {

inline constexpr int kMaxSymbols = 286;  // deflate's largest alphabet
inline constexpr int kMaxLength = 15;

struct Code {
    std::uint16_t bits = 0;  // reversed, ready to be written from the low bit
    std::uint8_t length = 0;
};

// Code lengths for `count` (at most kMaxSymbols) symbols from their
// frequencies: a Huffman code whose longest code is at most `limit` (up to
// kMaxLength) bits. Unused symbols get no code; at least two symbols always
// get one, so every code is complete, which every inflater accepts.
void CodeLengths(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths);

// The canonical code of each symbol for a set of code lengths.
void CanonicalCodes(const std::uint8_t* lengths, int count, Code* codes);

}  // namespace charvo::huffman
