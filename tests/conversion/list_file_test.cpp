#include "conversion/list_file.hpp"

#include <gtest/gtest.h>

using namespace calvaro;

namespace {

struct StringSink : ByteSink {
    std::string bytes;
    void write(std::string_view b) override { bytes.append(b); }
};

std::string entry(const std::vector<std::string>& names, const EntryRows& rows, RowMode mode, int columns,
                  const std::string& shared)
{
    StringSink sink;
    ListWriter writer(sink);
    writer.write_entry(names, rows, mode, columns, shared);
    return sink.bytes;
}

}  // namespace

TEST(ListFile, HeaderAndDefaultEntry)
{
    StringSink sink;
    ListWriter writer(sink);
    writer.write_header("", "");
    writer.write_header("\\c", "foot,er");
    writer.write_default("*", "");
    EXPECT_EQ(sink.bytes, ",\r\n\\c,foot,er\r\ndefault,*\r\n\r\n");
}

TEST(ListFile, EntryLines)
{
    const std::vector<std::string> two{"MOONRACE", "MOONRACJ"};
    struct Case {
        const char* name;
        std::vector<std::string> names;
        EntryRows rows;
        RowMode mode;
        int columns;
        std::string shared, expected;
    };
    const Case cases[] = {
        {"two rows",
         two,
         {"Moon Racer", "", "(c) 1981 Example Corp", ""},
         RowMode::Two,
         24,
         "\\r\\n",
         "MOONRACE,Moon Racer,MOONRACJ,Moon Racer\r\n\\r\\n(c) 1981 Example Corp\r\n"},
        {"one row puts the copyright at the middle",
         two,
         {"Moon Racer", "", "(c) 1981 Example Corp", ""},
         RowMode::One,
         44,
         "\\r\\n",
         "MOONRACE,Moon Racer,MOONRACJ,Moon Racer\r\n            (c) 1981 Example Corp\r\n"},
        {"one row, description past the middle",
         {"A"},
         {"0123456789AB", "", "c", ""},
         RowMode::One,
         20,
         "|",
         "A,0123456789AB\r\nc\r\n"},
        {"four rows with second rows",
         two,
         {"Moon Racer", "Super Edition", "(c) 1981", "Example Corp"},
         RowMode::Four,
         16,
         "|",
         "MOONRACE,Moon Racer|Super Edition,MOONRACJ,Moon Racer|Super Edition\r\n|(c) 1981|Example Corp\r\n"},
        {"four rows, texts that fit one row", {"A"}, {"d", "", "c", ""}, RowMode::Four, 16, "|", "A,d\r\n|c\r\n"},
        {"empty delimiter", {"A"}, {"d1", "d2", "c1", "c2"}, RowMode::Four, 16, "", "A,d1d2\r\nc1c2\r\n"},
        {"no names gives an empty first line", {}, {"d", "", "c", ""}, RowMode::Two, 16, "|", "\r\n|c\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry(c.names, c.rows, c.mode, c.columns, c.shared), c.expected) << c.name;
}

TEST(ListFile, ManyNamesMakeOneLine)
{
    std::vector<std::string> names(20000, "NAME");
    const std::string bytes = entry(names, {"Desc", "", "c", ""}, RowMode::Two, 20, "|");
    EXPECT_EQ(bytes.size(), 20000 * std::string("NAME,Desc,").size() - 1 + 2 + 4);
    EXPECT_EQ(bytes.find("\r\n"), bytes.size() - 6);
}
