/*
 * Checks how IntegerReading and RealReading turn text into a number, and that text outside the
 * accepted forms reads as zero. Where cases stand in a table, a failure prints the text in quotes
 * so that its blanks show. The locale test needs more setup than the others: a locale built by
 * localedef and a child process that switches to it.
 */
#include "document/readings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "support/child_process.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

// Blanks may lead, then comes one sign, then decimal digits or "$" with hex digits in either case.
// The sign stands before the "$", so "-$10" is -16. The lowest value is an edge case: its
// magnitude, 2147483648, does not fit a positive int32_t.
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

// Nothing is read in part: "12a" gives 0, not 12. Blanks count only in front, and a tab is no
// blank. Values beyond the range give 0 instead of wrapping, so "$FFFFFFFF" is not -1.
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
    // The length 3 keeps the NUL and the "2" in the string, which would otherwise end after "1".
    // The literal is split because "\02" would be one octal escape.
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

TEST(RealReadingTest, AnythingElseReadsZero) {
    const char* const cases[] = {
        "",      "  ",  ".",   "-",    "-.",    "1e",  "1e+",   "e5",   "abc", "1.5 ",  "1,5",
        "1.2.3", "inf", "nan", "-inf", "0x1p3", "$1F", "1e5.0", "1 e5", "--1", "1e400", "-1e400",
    };
    for (const char* text : cases) {
        const double value = RealReading(text);
        EXPECT_EQ(value, 0.0) << '"' << text << '"';
        // -0.0 compares equal to 0.0, so only the sign bit shows that "-." or "-1e400" left no
        // minus behind.
        EXPECT_FALSE(std::signbit(value)) << '"' << text << '"';
    }
}

TEST(RealReadingTest, NegativeZeroReadsAsPlainZero) {
    EXPECT_FALSE(std::signbit(RealReading("-0")));
    EXPECT_FALSE(std::signbit(RealReading("-0.000")));
}

TEST(RealReadingTest, IgnoresTheLocaleDecimalComma) {
    // A German locale would make strtod stop at the point. It is compiled
    // into a scratch folder (LOCPATH), so none need be installed, and used
    // in a child, so this process keeps its locale.
    test::TempDir dir;
    const std::string make = "localedef -i de_DE -f UTF-8 '" +
                             (dir.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    const int made = std::system(make.c_str());
    // The file decides, not the exit status: localedef can return nonzero for mere warnings and
    // still write the locale.
    if (!std::filesystem::exists(dir.path() / "de_DE.UTF-8" / "LC_NUMERIC"))
        GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 (exit " << made
                     << "; the locales package has its sources)";
    const int code = test::InChild([&] {
        ::setenv("LOCPATH", dir.path().c_str(), 1);
        // These first two checks prove that the comma is in force. Without them, a locale that
        // failed to load would let the readings below pass without testing anything.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 1;
        if (std::localeconv()->decimal_point != std::string(",")) return 2;
        if (RealReading("1.5") != 1.5) return 3;
        return RealReading("1,5") == 0.0 ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "1: the locale did not load, 2: its decimal point is no comma, "
                          "3: \"1.5\" did not read as 1.5, 4: \"1,5\" read as a number";
}

}  // namespace
}  // namespace charvo
