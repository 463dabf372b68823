#include "conversion/history/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace calvaro;

namespace {

std::string converted(std::string text, TextEncoding encoding = TextEncoding::Utf8)
{
    convert_history_text(text, encoding);
    return text;
}

}  // namespace

// The characters Windows-1252 places at 0x80-0x9F become those bytes; the five
// bytes it leaves undefined come from the C1 controls of the same number, and the
// other C1 controls have no byte.
TEST(TextEncoding, EveryByteFrom80To9F)
{
    const char* const utf8[32] = {
        "\u20AC",   "\xC2\x81", "\u201A", "\u0192", "\u201E", "\u2026",   "\u2020", "\u2021",
        "\u02C6",   "\u2030",   "\u0160", "\u2039", "\u0152", "\xC2\x8D", "\u017D", "\xC2\x8F",
        "\xC2\x90", "\u2018",   "\u2019", "\u201C", "\u201D", "\u2022",   "\u2013", "\u2014",
        "\u02DC",   "\u2122",   "\u0161", "\u203A", "\u0153", "\xC2\x9D", "\u017E", "\u0178",
    };
    for (int byte = 0x80; byte < 0xA0; ++byte)
        EXPECT_EQ(converted(utf8[byte - 0x80]), std::string(1, static_cast<char>(byte))) << std::hex << byte;
    for (const char* control : {"\xC2\x80", "\xC2\x82", "\xC2\x9F"})
        EXPECT_EQ(converted(control), "?");
}

TEST(TextEncoding, CharactersOutsideTheCodePage)
{
    struct Case {
        std::string utf8, bytes;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf\xE9"},          // Latin-1 letters keep their number
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},    // the ends of the Latin-1 range
        {"\xF0\x9F\x8E\xAE x", "? x"},       // a 4-byte character is one "?"
        {"\xE3\x83\x91\xE3\x83\x83", "??"},  // characters the code page lacks
        {"plain ASCII", "plain ASCII"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.utf8), c.bytes) << c.utf8;
}

// Each maximal invalid subpart is one "?": a lead byte with the continuation
// bytes that may still follow it, or any other invalid byte on its own.
TEST(TextEncoding, InvalidSequences)
{
    struct Case {
        std::string bytes, utf8_result;
    };
    const Case cases[] = {
        {"\xC0\x80", "??"},            // overlong: C0 is never valid
        {"\xED\xA0\x80", "???"},       // a surrogate: A0 may not follow ED
        {"\xE2\x82x", "?x"},           // cut short by an ASCII byte
        {"\xE2\x82", "?"},             // cut short by the end of the line
        {"\x80z", "?z"},               // a lone continuation byte
        {"\xE0\x80\x80", "???"},       // overlong 3-byte form
        {"\xF0\x80\x80\x80", "????"},  // overlong 4-byte form
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xF5\x80", "??"},            // a lead byte that is never valid
        {"\xFF\xFE", "??"},
        {"a\xF0\x9F\x8E", "a?"},  // a 4-byte character cut short
        {"\xE9t\xE9", "?t?"},     // Windows-1252 text read as UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converted(c.bytes), c.utf8_result) << testing::PrintToString(c.bytes);
        EXPECT_FALSE(is_valid_utf8(c.bytes));
        // auto keeps what is not valid UTF-8 as it is.
        EXPECT_EQ(converted(c.bytes, TextEncoding::Auto), c.bytes);
    }
}

TEST(TextEncoding, TheThreeChoices)
{
    struct Case {
        std::string bytes;
        std::string automatic, utf8, as_bytes;
    };
    const Case cases[] = {
        // UTF-8 with a character above 127: converted by auto and utf-8.
        {"Caf\xC3\xA9 Racer", "Caf\xE9 Racer", "Caf\xE9 Racer", "Caf\xC3\xA9 Racer"},
        // Windows-1252: not valid UTF-8, so auto keeps it.
        {"Caf\xE9 Racer", "Caf\xE9 Racer", "Caf? Racer", "Caf\xE9 Racer"},
        // The rare Windows-1252 text that is also valid UTF-8 is converted by auto.
        {"\xC3\xA9", "\xE9", "\xE9", "\xC3\xA9"},
        // ASCII is never touched.
        {"Pac-Man (c) 1980", "Pac-Man (c) 1980", "Pac-Man (c) 1980", "Pac-Man (c) 1980"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converted(c.bytes, TextEncoding::Auto), c.automatic) << c.bytes;
        EXPECT_EQ(converted(c.bytes, TextEncoding::Utf8), c.utf8) << c.bytes;
        EXPECT_EQ(converted(c.bytes, TextEncoding::Bytes), c.as_bytes) << c.bytes;
    }
}

TEST(TextEncoding, Names)
{
    EXPECT_EQ(text_encoding_named("auto"), TextEncoding::Auto);
    EXPECT_EQ(text_encoding_named("utf-8"), TextEncoding::Utf8);
    EXPECT_EQ(text_encoding_named("bytes"), TextEncoding::Bytes);
    EXPECT_EQ(text_encoding_named("UTF-8"), std::nullopt);
    EXPECT_EQ(text_encoding_named("utf8"), std::nullopt);
}
