/*
 * Checks read_integer against a table of texts. Leading blanks, one sign and a hex prefix ($, x or
 * 0x, in either case) are accepted. Anything after the digits, even a blank, or a value outside
 * int gives no value.
 */
#include "base/integer_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace calvaro {
namespace {

TEST(IntegerText, ReadsLenientlyWithinIntRange)
{
    struct Case {
        std::string_view text;
        // Empty where the text must be refused.
        std::optional<int> value;
    };
    // The sign counts before the range check: "-0x80000000" gives the smallest int, while
    // "0x80000000" is refused.
    const Case cases[] = {
        {"42", 42},
        {"-5", -5},
        {" +7", 7},
        {"\t 007", 7},
        {"$1A", 26},
        {"x1a", 26},
        {"X1A", 26},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x7FFFFFFF", 2147483647},
        {"-0x80000000", -2147483647 - 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"$1G", std::nullopt},
        {"0x-1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    // Each failure names its text, so a failing row is found at once.
    for (const Case& c : cases)
        EXPECT_EQ(read_integer(c.text), c.value) << "text: \"" << c.text << '"';
}

}  // namespace
}  // namespace calvaro
