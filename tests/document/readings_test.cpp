/*
 * Checks how slot texts are turned into numbers. Both readings accept leading blanks and one sign,
 * and give zero for text that does not fit their form as a whole, so there is no error result to
 * test. Integers may also be hexadecimal after a "$", while reals take a point and an exponent and
 * must not depend on the locale.
 */
#include "document/readings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace charvo {
namespace {

// The smallest 32-bit value is included because its digits, 2147483648, do not fit as a positive
// number; negating only after the range check would lose it.
TEST(IntegerReadingTest, ReadsTheDocumentedForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {" 7", 7},
        {"7", 7},
        {"   42", 42},
        {"-12", -12},
        {"+5", 5},
        {"007", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerReading(c.text), c.value) << '"' << c.text << '"';
}

// Leading blanks are allowed but trailing ones are not. Hexadecimal does not wrap either:
// "$80000000" reads zero, not a negative number.
TEST(IntegerReadingTest, AnythingElseReadsZero) {
    const char* const cases[] = {
        "",
        "   ",
        "7 ",
        "1.5",
        "1e3",
        "-",
        "+",
        "$",
        "$G",
        "$ 1",
        "- 5",
        "--5",
        "+-5",
        "5-",
        "12a",
        "a12",
        "0x1F",
        "1F",
        "$1F ",
        "\t7",
        "7\n",
        "2147483648",
        "-2147483649",
        "$80000000",
        "$FFFFFFFF",
        "99999999999999999999999",
    };
    for (const char* text : cases)
        EXPECT_EQ(IntegerReading(text), 0) << '"' << text << '"';
}

TEST(IntegerReadingTest, EmbeddedNulIsNotADigit) {
    // The literal is split because "\02" would be one octal escape, and the length is given so
    // that the text keeps what follows the NUL.
    EXPECT_EQ(IntegerReading(std::string("1\0"
                                         "2",
                                         3)),
              0);
}

TEST(RealReadingTest, ReadsTheDocumentedForms) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},       {" .5", 0.5},
        {"1.", 1.0},        {"-2e3", -2000.0},
        {"+2E-3", 0.002},   {"  12", 12.0},
        {"-0.25", -0.25},   {"1e+2", 100.0},
        {"3.125E1", 31.25}, {"000123.4500", 123.45},
        {"1e-400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RealReading(c.text), c.value) << '"' << c.text << '"';
}

// Overflow such as "1e400" counts as unreadable and gives zero, not infinity. Names like "inf" and
// "nan" and hexadecimal reals, which strtod would accept, are refused too.
TEST(RealReadingTest, AnythingElseReadsZero) {
    const char* const cases[] = {
        "",      "  ",  ".",   "-",    "-.",    "1e",  "1e+",   "e5",   "abc", "1.5 ",  "1,5",
        "1.2.3", "inf", "nan", "-inf", "0x1p3", "$1F", "1e5.0", "1 e5", "--1", "1e400", "-1e400",
    };
    for (const char* text : cases) {
        const double value = RealReading(text);
        EXPECT_EQ(value, 0.0) << '"' << text << '"';
        // The sign is tested apart because -0.0 compares equal to 0.0.
        EXPECT_FALSE(std::signbit(value)) << '"' << text << '"';
    }
}

TEST(RealReadingTest, NegativeZeroReadsAsPlainZero) {
    EXPECT_FALSE(std::signbit(RealReading("-0")));
    EXPECT_FALSE(std::signbit(RealReading("-0.000")));
}

TEST(RealReadingTest, IgnoresTheLocaleDecimalComma) {
    // A German locale would make strtod stop at the point; skip when none is installed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, since the next setlocale call may overwrite the text behind the
    // pointer.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    EXPECT_DOUBLE_EQ(RealReading("1.5"), 1.5);
    EXPECT_EQ(RealReading("1,5"), 0.0);
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace charvo
