#include "conversion/history/byte_block.hpp"
#include "conversion/history/text_encoding.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace calvaro;

namespace {

char plain_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Checks a form of sixteen-byte blocks against a byte-by-byte reference: every
// byte value at every place of a block whose other bytes are commas and letters.
template <class Block>
void check_block_form()
{
    for (int value = 0; value < 256; ++value) {
        for (int at = 0; at < 16; ++at) {
            std::array<char, 16> bytes{};
            for (int i = 0; i < 16; ++i)
                bytes[i] = "a,zZ`{@A"[(i + value) % 8];
            bytes[at] = static_cast<char>(value);
            const Block block = Block::load(bytes.data());
            ByteMask commas = 0, feeds = 0, high = 0;
            std::array<char, 16> upper{};
            for (int i = 0; i < 16; ++i) {
                commas |= ByteMask{bytes[i] == ','} << i;
                feeds |= ByteMask{bytes[i] == '\n'} << i;
                high |= ByteMask{static_cast<unsigned char>(bytes[i]) >= 128} << i;
                upper[i] = plain_upper(bytes[i]);
            }
            ASSERT_EQ(block.equal_to(','), commas) << "byte " << value << " at " << at;
            ASSERT_EQ(block.equal_to('\n'), feeds) << "byte " << value << " at " << at;
            ASSERT_EQ(block.high(), high) << "byte " << value << " at " << at;
            std::array<char, 16> stored{};
            block.upper_ascii().store(stored.data());
            ASSERT_EQ(stored, upper) << "byte " << value << " at " << at;
        }
    }
}

}  // namespace

TEST(Text, BlocksOfSixteenBytesMatchTheBytesOneByOne)
{
    check_block_form<WordBlock>();
    check_block_form<ByteBlock>();  // the form this build uses
}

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
