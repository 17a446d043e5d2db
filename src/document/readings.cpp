#include "document/readings.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace charvo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view SkipLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// For a number outside the range of a double: true when it is out of range
// because it is too close to 0 rather than too large. The mantissa's size and
// the exponent decide; the text has already been checked for its form.
bool TooSmallToHold(std::string_view text) {
    const std::size_t e = text.find_first_of("Ee");
    double mantissa = 0.0;
    const std::string_view digits = text.substr(0, e);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
    if (error != std::errc{} || mantissa == 0.0) return error != std::errc::result_out_of_range;
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view expText = text.substr(e + 1);
        if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
        const auto r = std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
        if (r.ec == std::errc::result_out_of_range) return expText.front() == '-';
    }
    return std::log10(mantissa) + exponent < 0;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = SkipLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;

    // The magnitude is gathered in 64 bits and given up as soon as it can no
    // longer fit, so a long run of digits cannot overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit) return std::nullopt;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    if (magnitude >= kLimit) return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

std::int32_t IntegerReading(std::string_view text) {
    return ParseInteger(text).value_or(0);
}

std::optional<double> ParseReal(std::string_view text) {
    text = SkipLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // Check the form ourselves: from_chars would also take "inf", "nan" and
    // hexadecimal floats, and stops quietly at the first character it dislikes.
    std::size_t pos = 0;
    std::size_t mantissaDigits = 0;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos, ++mantissaDigits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;  // "", ".", "-", "e5"
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        std::size_t exponentDigits = 0;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;  // "1e", "1e+"
    }
    if (pos != text.size()) return std::nullopt;

    // from_chars reads the C form whatever the locale says.
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range covers overflow and underflow; a number too large to hold
    // is no number, one too small to hold is as good as 0.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size())
        return TooSmallToHold(text) ? std::optional<double>(0.0) : std::nullopt;
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value == 0.0) return 0.0;  // no negative zero
    return negative ? -value : value;
}

double RealReading(std::string_view text) {
    return ParseReal(text).value_or(0.0);
}

}  // namespace charvo
