// The memory an LZMA or LZMA2 decoder needs, from the properties a header gives.

#include "conversion/history/archive/unpack_memory.hpp"

#include <gtest/gtest.h>

#include <string>

namespace calvaro {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(UnpackMemory, LzmaPropertiesGiveTheDictionaryAndTheDecoder)
{
    struct Case {
        std::string properties;
        std::optional<std::uint64_t> at_least;  // nothing: not valid properties
    };
    const Case cases[] = {
        {std::string("\x5d\x00\x00\x00\x01", 5), 16 * kMiB},        // lc=3 lp=0 pb=2, 16 MiB
        {std::string("\x5d\xff\xff\xff\xff", 5), 4096 * kMiB - 1},  // a claimed 4 GiB
        {std::string("\x5d\x00\x00\x00\x00", 5), 4096},             // a dictionary of 0 is 4 KiB
        {std::string("\xe1\x00\x00\x00\x01", 5), std::nullopt},     // lc/lp/pb past 224
        {std::string("\x5d\x00\x00", 3), std::nullopt},             // cut short
    };
    for (const auto& c : cases) {
        const auto memory = lzma_unpack_memory(c.properties);
        ASSERT_EQ(memory.has_value(), c.at_least.has_value());
        if (memory) {
            EXPECT_GE(*memory, *c.at_least);
            EXPECT_LT(*memory, *c.at_least + kMiB);
        }
    }
}

TEST(UnpackMemory, Lzma2PropertyCodesTheDictionary)
{
    EXPECT_EQ(lzma2_unpack_memory(41), std::nullopt);
    // 24 is 16 MiB, 7-Zip's default for large files; 40 is 4 GiB less a byte.
    for (const auto& [property, dictionary] : {std::pair<unsigned char, std::uint64_t>{0, 4096},
                                               {1, 6 * 1024},
                                               {24, 16 * kMiB},
                                               {25, 24 * kMiB},
                                               {40, 4096 * kMiB - 1}}) {
        const auto memory = lzma2_unpack_memory(property);
        ASSERT_TRUE(memory.has_value()) << int(property);
        EXPECT_GE(*memory, dictionary) << int(property);
        EXPECT_LT(*memory, dictionary + kMiB) << int(property);
    }
}

}  // namespace
}  // namespace calvaro
