#include "conversion/list/list_file.hpp"

#include <gtest/gtest.h>

using namespace calvaro;

namespace {

// An entry's rows as plain texts, handed to the writer as views.
struct EntryRows {
    std::string DescRow1, DescRow2, CopyRow1, CopyRow2;

    // Each view pairs a pad count of zero with its row, so these rows are written with no leading
    // blanks.
    EntryRowViews views() const { return {{0, DescRow1}, {0, DescRow2}, {0, CopyRow1}, {0, CopyRow2}}; }
};

// Appends every piece in the order the writer hands it over, so the whole output can be compared
// at once.
struct StringSink : ByteSink {
    std::string bytes;
    void write(std::string_view b) override { bytes.append(b); }
};

// Writes a single entry through a fresh writer and returns what the sink received.
std::string entry(const std::vector<std::string>& names, const EntryRows& rows, RowMode mode, int columns,
                  const std::string& shared)
{
    StringSink sink;
    ListWriter writer(sink);
    writer.write_entry(NameList(names), rows.views(), mode, columns, shared);
    return sink.bytes;
}

}  // namespace

// An empty header still gives its comma and line end, and the default entry is followed by an
// empty line.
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
    // Each name adds "NAME,Desc," (10 bytes) except that the last one has no trailing comma, hence
    // the - 1. Then come "\r\n" (2) and "|c\r\n" (4), and the only earlier line end sits 6 bytes
    // from the end.
    EXPECT_EQ(bytes.size(), 20000 * std::string("NAME,Desc,").size() - 1 + 2 + 4);
    EXPECT_EQ(bytes.find("\r\n"), bytes.size() - 6);
}

namespace {

// A sink that keeps the size of every piece it is handed.
struct CountingSink : StringSink {
    std::vector<std::size_t> pieces;
    void write(std::string_view b) override
    {
        // Records the size before passing the bytes on, so the held test can check that no piece
        // but the last is small.
        pieces.push_back(b.size());
        StringSink::write(b);
    }
};

// The entry lines composed plainly, piece by piece.
std::string plain_entry(const std::vector<std::string>& names, const EntryRows& rows, const std::string& shared)
{
    // The reference composition: every name gets the same description, and a second row, joined by
    // the shared delimiter, is added only when it is not empty.
    std::string description = "," + rows.DescRow1;
    if (!rows.DescRow2.empty())
        description += shared + rows.DescRow2;
    std::string line;
    for (std::size_t i = 0; i < names.size(); ++i)
        line += (i > 0 ? "," : "") + names[i] + description;
    line += "\r\n" + shared + rows.CopyRow1;
    if (!rows.CopyRow2.empty())
        line += shared + rows.CopyRow2;
    return line + "\r\n";
}

}  // namespace

TEST(ListFile, NamesLinesOfEveryLengthAroundTheLongLineMark)
{
    // Names lines are composed in one go up to 64 KiB and in pieces beyond:
    // both give the same bytes, whatever the lengths of the pieces.
    const EntryRows rows{"Moon Racer", "Super Edition", "(c) 1981", "Example Corp"};
    // At 6000 names of 100 bytes the names line passes 64 KiB, while short names with few counts
    // stay well under it.
    for (const std::size_t name_size : {1u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        for (const std::size_t count : {1u, 2u, 3u, 2000u, 2500u, 3000u, 6000u}) {
            std::vector<std::string> names;
            for (std::size_t i = 0; i < count; ++i)
                names.push_back(std::string(name_size, static_cast<char>('A' + i % 26)));
            EXPECT_EQ(entry(names, rows, RowMode::Four, 16, "\\r\\n"), plain_entry(names, rows, "\\r\\n"))
                << count << " names of " << name_size;
        }
    }
}

TEST(ListFile, RowViewsWriteTheirBlanksThenTheirText)
{
    for (std::size_t pad : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u, 16u, 17u, 40u}) {
        StringSink sink;
        ListWriter writer(sink);
        // The second view is left default, so the description has only its first row, and the last
        // row gets one blank more than the others.
        const EntryRowViews rows{{pad, "Desc"}, {}, {pad, "Copy"}, {pad + 1, "More"}};
        writer.write_entry({"A", "B"}, rows, RowMode::Four, 16, "|");
        const std::string blanks(pad, ' ');
        EXPECT_EQ(sink.bytes,
                  "A," + blanks + "Desc,B," + blanks + "Desc\r\n|" + blanks + "Copy|" + blanks + " More\r\n")
            << pad;
    }
}

TEST(ListFile, AHoldGivesTheSinkLargeBlocksAndEverythingAtTheEnd)
{
    CountingSink held;
    StringSink each;
    // The second argument is the hold size. The unheld writer gives the reference bytes.
    ListWriter held_writer(held, 1000);
    ListWriter each_writer(each);
    held_writer.write_header("\\c", "");
    each_writer.write_header("\\c", "");
    const EntryRows rows{"Moon Racer", "", "(c) 1981", ""};
    for (int i = 0; i < 200; ++i) {
        held_writer.write_entry({"MOONRACE"}, rows.views(), RowMode::Two, 16, "|");
        each_writer.write_entry({"MOONRACE"}, rows.views(), RowMode::Two, 16, "|");
    }
    // After the entries alone the held sink is behind, but once write_default returns both sinks
    // hold the same bytes.
    EXPECT_LT(held.bytes.size(), each.bytes.size());  // the last entries are still held
    held_writer.write_default("*", "");
    each_writer.write_default("*", "");
    EXPECT_EQ(held.bytes, each.bytes);
    // Every piece but the last must be at least the hold size, 1000 bytes.
    for (std::size_t i = 0; i + 1 < held.pieces.size(); ++i)
        EXPECT_GE(held.pieces[i], 1000u);
}
