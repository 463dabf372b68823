#include "conversion/history/line_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using calvaro::LineReader;
using calvaro::MemorySource;

namespace {

// The lines a run's main loop sees: at_end is tested before each line.
std::vector<std::string> lines_of(const std::string& bytes, std::size_t buffer_size)
{
    MemorySource source(bytes);
    LineReader reader(source, buffer_size);
    std::vector<std::string> lines;
    std::string line;
    while (!reader.at_end()) {
        reader.read_line(line);
        lines.push_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

const LineCase kLineCases[] = {
    {"empty file", "", {}},
    {"line feeds", "a\nbc\n\nd\n", {"a", "bc", "", "d"}},
    {"crlf reads like lf", "a\r\nbc\r\n\r\nd\r\n", {"a", "bc", "", "d"}},
    {"last line without end", "a\nlast", {"a", "last"}},
    {"lone cr dropped", "a\rb\n\rc\r", {"ab", "c"}},
    {"cr cr lf", "x\r\r\ny", {"x", "y"}},
    {"ctrl-z ends the line's text and passes over the rest",
     "ab\x1a"
     "cd\nef\n",
     {"ab", "ef"}},
    {"ctrl-z at a line start ends the input",
     "ab\n\x1a"
     "cd\nef\n",
     {"ab"}},
    {"second ctrl-z in a line ends the input",
     "ab\x1a"
     "cd\x1a"
     "ef\ngh\n",
     {"ab"}},
    {"ctrl-z then line feed", "ab\x1a\ncd", {"ab", "cd"}},
    {"ctrl-z as the last byte", "ab\x1a", {"ab"}},
    {"nul and high bytes kept", std::string("a\0b\xff\x80\n", 6), {std::string("a\0b\xff\x80", 5)}},
    {"only line feeds", "\n\n", {"", ""}},
};

}  // namespace

TEST(LineReader, ReadsLinesByTheHistoryRulesWhateverTheBufferSize)
{
    for (const auto& c : kLineCases)
        for (std::size_t buffer : {1u, 2u, 3u, 7u, 4096u})
            EXPECT_EQ(lines_of(c.bytes, buffer), c.lines) << c.name << ", buffer " << buffer;
}

TEST(LineReader, HeadKeepsOnlyWhatIsAskedAndTheRestCanBeReadOrSkipped)
{
    for (std::size_t buffer : {1u, 3u, 4096u}) {
        MemorySource source("$info=ab,c\r,\nskip me entirely\x1a junk\n$bio\nlast");
        LineReader reader(source, buffer);
        std::string line;
        reader.read_head(line, 6);
        EXPECT_EQ(line, "$info=");
        reader.read_rest(line);
        EXPECT_EQ(line, "$info=ab,c,");
        reader.read_head(line, 6);
        EXPECT_EQ(line, "skip m");
        ASSERT_FALSE(reader.at_end());  // passes over the rest of the line
        reader.read_head(line, 6);
        EXPECT_EQ(line, "$bio");
        reader.read_rest(line);  // nothing left of this line
        EXPECT_EQ(line, "$bio");
        reader.read_line(line);
        EXPECT_EQ(line, "last");
        EXPECT_TRUE(reader.at_end());
        EXPECT_TRUE(reader.exhausted());
    }
}

TEST(LineReader, TheCarriageReturnRuleShowsATextInPlaceOnlyWithoutACarriageReturnInside)
{
    struct Case {
        std::string_view line;  // up to and with its line feed
        bool in_place;
        std::string_view text;  // shown in place
    };
    const Case cases[] = {
        {"abc\n", true, "abc"}, {"abc\r\n", true, "abc"}, {"\n", true, ""},         {"\r\n", true, ""},
        {"a\rbc\n", false, ""}, {"\rabc\n", false, ""},   {"abc\r\r\n", false, ""}, {"\r\r\n", false, ""},
    };
    for (const auto& c : cases) {
        const std::size_t line_feed = c.line.find('\n');
        const std::size_t length = calvaro::text_in_place(c.line.find('\r'), line_feed);
        EXPECT_EQ(length != std::string_view::npos, c.in_place) << c.line;
        EXPECT_TRUE(!c.in_place || c.line.substr(0, length) == c.text) << c.line;
    }
}

TEST(LineReader, TheCarriageReturnRuleDropsEveryCarriageReturnFromACopy)
{
    struct Case {
        std::string_view bytes;
        std::size_t room;
        std::string_view text;
        std::size_t used;
    };
    const Case cases[] = {
        {"a\rb\r", std::string::npos, "ab", 4},
        {"ab\rcd", 2, "ab", 3},  // the carriage return after the last byte taken is used up
        {"ab\rcd", 3, "abc", 4},
        {"\r\r", 1, "", 2},
        {"abc", 0, "", 0},
    };
    for (const auto& c : cases) {
        std::string text = "x";
        std::size_t room = c.room;
        EXPECT_EQ(calvaro::append_line_text(text, c.bytes, room), c.used) << c.bytes;
        EXPECT_EQ(text, "x" + std::string(c.text)) << c.bytes;
        EXPECT_EQ(room, c.room - c.text.size()) << c.bytes;
    }
}

TEST(LineReader, ExhaustedOnlyAtTheEndOfTheBytesNotAtCtrlZ)
{
    MemorySource source("\x1a\x1a\nB\n");
    LineReader reader(source, 4096);
    EXPECT_TRUE(reader.at_end());
    EXPECT_FALSE(reader.exhausted());
    std::string line;
    reader.read_line(line);  // a Ctrl-Z where a line begins gives an empty line
    EXPECT_EQ(line, "");
    reader.read_line(line);
    EXPECT_EQ(line, "");
    reader.read_line(line);
    EXPECT_EQ(line, "B");
    EXPECT_TRUE(reader.exhausted());
}

namespace {

// The lines beginning with "$" that the run's main loop meets, with or without
// passing over the other lines in bulk.
std::vector<std::string> dollar_lines(const std::string& bytes, std::size_t buffer_size, bool bulk)
{
    MemorySource source(bytes);
    LineReader reader(source, buffer_size);
    std::vector<std::string> lines;
    std::string line;
    while (!reader.at_end()) {
        if (bulk) {
            reader.skip_lines_not_starting_with('$');
            if (reader.at_end())
                break;
        }
        reader.read_line(line);
        if (!line.empty() && line[0] == '$')
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(LineReader, PassingOverInBulkMeetsTheSameLines)
{
    const char alphabet[] = {'$', '$', 'a', 'b', ' ', '\r', '\n', '\n', '\n', '\x1a'};
    std::uint32_t state = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(state % 40);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            bytes += alphabet[(state >> 16) % sizeof alphabet];
        }
        state = state * 1664525u + 1013904223u;
        for (std::size_t buffer : {1u, 2u, 5u, 64u}) {
            ASSERT_EQ(dollar_lines(bytes, buffer, true), dollar_lines(bytes, buffer, false))
                << "round " << round << ", buffer " << buffer;
        }
    }
}

namespace {

// The lines of the bytes read as the history.dat source reads them: whole plain
// lines in place where the reader can, the other lines copied. With bulk, lines
// are passed over in bulk before each line and only those beginning with "$"
// are kept.
std::vector<std::string> lines_taken_in_place(const std::string& bytes, std::size_t buffer_size, bool bulk)
{
    MemorySource source(bytes);
    LineReader reader(source, buffer_size);
    std::vector<std::string> lines;
    std::string line;
    std::string_view plain;
    bool ascii = false;
    for (;;) {
        if (bulk)
            reader.skip_lines_not_starting_with('$');
        if (reader.take_plain_line(plain, ascii)) {
            line.assign(plain);
            EXPECT_EQ(ascii, calvaro::is_ascii(plain)) << plain;
        } else {
            if (reader.at_end())
                break;
            reader.read_line(line);
        }
        if (!bulk || (!line.empty() && line[0] == '$'))
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(LineReader, LinesTakenInPlaceMatchTheLinesReadWholeWhateverTheBufferSize)
{
    // The fixed cases, then random bytes rich in line ends, carriage returns,
    // Ctrl-Z and "$", so that every kind of line meets every buffer boundary.
    std::vector<std::string> inputs;
    for (const auto& c : kLineCases)
        inputs.push_back(c.bytes);
    inputs.push_back("$info=a,\n$bio\n\nTitle (c) 1984\n" + std::string(300, 'x') + "\n$end\n");
    const char alphabet[] = {'$', 'a', 'b', ' ', '\r', '\n', '\n', '\n', '\x1a', '\xe9'};
    std::uint32_t state = 2024;
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const int length = static_cast<int>(state % 90);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += alphabet[(state >> 16) % std::size(alphabet)];
        }
        inputs.push_back(bytes);
    }
    for (const auto& bytes : inputs) {
        const auto all = lines_of(bytes, 7);
        const auto dollars = dollar_lines(bytes, 7, false);
        for (std::size_t buffer : {1u, 2u, 3u, 5u, 8u, 13u, 64u, 4096u}) {
            EXPECT_EQ(lines_taken_in_place(bytes, buffer, false), all) << "buffer " << buffer << ": " << bytes;
            EXPECT_EQ(lines_taken_in_place(bytes, buffer, true), dollars) << "buffer " << buffer << ": " << bytes;
        }
    }
}

TEST(LineReader, LinesTakenInPlaceWithASpecialByteAtEveryPlace)
{
    // Lines of every length up to well past those looked at in blocks, with a
    // carriage return, a byte of 128 or more or a Ctrl-Z at every place, and
    // the line feed at every place of a block.
    for (std::size_t length = 1; length <= 90; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const char special : {'\r', '\xe9', '\x1a'}) {
                std::string line(length, 'q');
                line[0] = '$';
                line[at] = special;
                // The first line of a buffer is read another way: the line
                // looked at comes second.
                for (const std::string& bytes : {"$x\n" + line + "\n$end\n", "$x\n" + line + "\r\n"}) {
                    const auto all = lines_of(bytes, 7);
                    for (std::size_t buffer : {5u, 64u, 4096u})
                        ASSERT_EQ(lines_taken_in_place(bytes, buffer, false), all)
                            << "buffer " << buffer << ": " << bytes;
                }
            }
        }
    }
}
