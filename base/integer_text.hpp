#pragma once
// Reading whole numbers from settings texts the lenient way.

#include <optional>
#include <string_view>

namespace calvaro {

// The text as a 32-bit whole number: leading blanks skipped, then one "+" or
// "-", then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X". Nothing when the text is anything else (an empty text, other
// characters, trailing blanks) or the number lies outside the int range.
std::optional<int> read_integer(std::string_view text);

}  // namespace calvaro
