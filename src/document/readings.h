// How a slot text is read as a number wherever something is computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace charvo {

// Leading blanks skipped; then an optional sign and decimal digits, or a
// dollar sign and hexadecimal digits, and nothing else. Anything else,
// a trailing blank included, and the empty text read as 0.
std::int32_t IntegerReading(std::string_view text);

// Leading blanks skipped; then an optional sign, digits with an optional
// decimal point, and an optional exponent. Anything else reads as 0.
double RealReading(std::string_view text);

// The same two forms, telling a text that is no number (nullopt) from 0.
std::optional<std::int32_t> ParseInteger(std::string_view text);
std::optional<double> ParseReal(std::string_view text);

}  // namespace charvo
