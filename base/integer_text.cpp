/*
 * Parses a lenient whole number: blanks and one sign are stripped, a hexadecimal prefix picks base
 * 16, then digits are added up in 64 bits and checked against the int range after each one.
 */
#include "base/integer_text.hpp"

#include <cstdint>

namespace calvaro {
namespace {

int digit_value(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A digit that is valid in hexadecimal but not in the base, such as 'a' in base 10, also
    // yields -1.
    return value < base ? value : -1;
}

}  // namespace

std::optional<int> read_integer(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // A sign or a prefix with no digits after it, such as "-" or "0x", is rejected.
    if (text.empty())
        return std::nullopt;

    // The negative side may reach 2^31, since -2147483648 fits an int while 2147483648 does not.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (const char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // The check after each digit keeps value at or below limit, so the next value * 16 + 15
        // still fits in 64 bits, however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace calvaro
