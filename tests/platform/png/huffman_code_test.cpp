// Huffman codes for deflate: complete, never longer than the limit, the
// shorter codes to the more frequent symbols, and canonical as RFC 1951 says.
#include "platform/png/huffman_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace charvo::huffman {
namespace {

struct LengthCase {
    const char* name;
    std::vector<std::uint32_t> frequencies;
    int limit;
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::uint32_t> Fibonacci(int count) {
    std::vector<std::uint32_t> f = {1, 1};
    while (static_cast<int>(f.size()) < count)
        f.push_back(f[f.size() - 1] + f[f.size() - 2]);
    f.resize(count);
    return f;
}

const LengthCase kLengthCases[] = {
    // Unlimited a code 29 deep: the limit must cut it.
    {"fibonacci 30 under 15 bits", Fibonacci(30), 15},
    // The code lengths' own code, 19 symbols under 7 bits.
    {"fibonacci 19 under 7 bits", Fibonacci(19), 7},
    {"286 alike", std::vector<std::uint32_t>(286, 5), 15},
    {"one used", {0, 0, 7, 0}, 15},
    {"none used", {0, 0, 0}, 15},
    {"a few far apart", {1000000, 1, 0, 3, 1, 250, 0, 0, 1}, 15},
};

class CodeLengthsTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CodeLengthsTest, CompleteWithinTheLimitAndShortestForTheMostFrequent) {
    const LengthCase& c = GetParam();
    const int count = static_cast<int>(c.frequencies.size());
    std::vector<std::uint8_t> lengths(count, 99);
    CodeLengths(c.frequencies.data(), count, c.limit, lengths.data());
    // Kraft's sum is exactly one: no code is left over, none over-full.
    std::uint64_t kraft = 0;
    int coded = 0;
    for (int s = 0; s < count; ++s) {
        ASSERT_LE(lengths[s], c.limit) << "symbol " << s;
        if (c.frequencies[s] != 0) {
            EXPECT_GT(lengths[s], 0) << "symbol " << s;
        }
        if (lengths[s] != 0) {
            kraft += std::uint64_t{1} << (kMaxLength - lengths[s]);
            ++coded;
        }
    }
    EXPECT_GE(coded, 2);
    EXPECT_EQ(kraft, std::uint64_t{1} << kMaxLength);
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            if (c.frequencies[a] > c.frequencies[b] && c.frequencies[b] != 0) {
                EXPECT_LE(lengths[a], lengths[b]) << "symbols " << a << " and " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, CodeLengthsTest, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(CodeLengthsTest, AnOptimalCodeWhereTheLimitDoesNotBind) {
    const std::uint32_t frequencies[] = {1, 1, 2, 4};
    std::uint8_t lengths[4] = {};
    CodeLengths(frequencies, 4, 15, lengths);
    EXPECT_EQ(std::vector<int>(lengths, lengths + 4), (std::vector<int>{3, 3, 2, 1}));
}

// The example of RFC 1951, 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) give
// 010 011 100 101 110 00 1110 1111, here stored from the low bit up.
TEST(CanonicalCodesTest, TheRfcExample) {
    const std::uint8_t lengths[] = {3, 3, 3, 3, 3, 2, 4, 4};
    Code codes[8];
    CanonicalCodes(lengths, 8, codes);
    const int written[] = {0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111};
    for (int s = 0; s < 8; ++s) {
        int reversed = 0;
        for (int i = 0; i < codes[s].length; ++i)
            reversed = (reversed << 1) | ((codes[s].bits >> i) & 1);
        EXPECT_EQ(codes[s].length, lengths[s]) << s;
        EXPECT_EQ(reversed, written[s]) << s;
    }
}

}  // namespace
}  // namespace charvo::huffman
