#include "conversion/text.hpp"
#include "conversion/text_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace calvaro;

namespace {

char plain_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

TEST(Text, UpperCasingChangesOnlyAToZWhateverTheLengthAndPlace)
{
    // Texts are upper-cased and tested eight bytes at a time: every byte value
    // at every place of texts shorter and longer than one word.
    for (int value = 0; value < 256; ++value) {
        for (std::size_t length = 1; length <= 20; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, 'q');
                text[at] = static_cast<char>(value);
                std::string expected = text;
                for (char& c : expected)
                    c = plain_upper(c);
                upper_ascii(text);
                ASSERT_EQ(text, expected) << "byte " << value << " at " << at << " of " << length;

                text.assign(length, 'q');
                text[at] = static_cast<char>(value);
                ASSERT_EQ(is_ascii(text), value < 128) << "byte " << value << " at " << at << " of " << length;
            }
        }
    }
    std::string empty;
    upper_ascii(empty);
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(is_ascii(""));
}
