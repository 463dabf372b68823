// The edits file and the store over it: the file's rules, its round trip
// through Windows-1252, and storing and forgetting one edit at a time.

#include "conversion/titles/edit_store.hpp"
#include "conversion/titles/edits_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvaro::test {
namespace {

std::map<std::string, std::string> as_map(const EditTable& table)
{
    std::map<std::string, std::string> map;
    for (const EditTable::Edit& edit : table)
        map[std::string(edit.key())] = edit.text();
    return map;
}

TEST(EditsFile, ReadsEachLineByTheRules)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::map<std::string, std::string> edits;
    };
    const Case cases[] = {
        {"nothing", "", {}},
        {"comments, empty lines, a line of blanks is a text",
         "# a comment\n\n#\tnot an edit\n \tblank\nA\tB\n",
         {{" ", "blank"}, {"A", "B"}}},
        {"byte-order mark and CR LF, a last line without its end",
         "\xEF\xBB\xBFStreet Fighter II' (c) 1992\tSF2'\r\n(c) 1992 Capcom\tCapcom\r\nX\tY",
         {{"Street Fighter II' (c) 1992", "SF2'"}, {"(c) 1992 Capcom", "Capcom"}, {"X", "Y"}}},
        {"escapes, and a backslash before anything else stands for itself",
         "\\#1\\\\2\\t3\t\\c\\r\\n\\x\\\n\\\\#\t#x\n",
         {{"#1\\2\t3", "\\c\r\n\\x\\"}, {"\\#", "#x"}}},
        {"a tab after the first belongs to the edit", "A\tB\tC\n", {{"A", "B\tC"}}},
        {"the key may be empty; an empty edit stores nothing", "\tnothing before\nB\t\n", {{"", "nothing before"}}},
        {"UTF-8 becomes Windows-1252; a character it lacks reads as ?",
         "Caf\xC3\xA9\t\xE2\x82\xAC 5 \xE2\x98\x83\n",
         {{"Caf\xE9", "\x80 5 ?"}}},
        {"a line that is not UTF-8 is taken as Windows-1252 already", "Caf\xE9\t\x80uro\n", {{"Caf\xE9", "\x80uro"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(as_map(parse_edits(c.bytes, "edits.txt")), c.edits) << c.name;
}

TEST(EditsFile, ALineWithoutATabOrASecondEditOfOneTextNamesTheFileAndTheLine)
{
    struct Case {
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"# top\r\nA\tB\r\n\r\nno tab here\r\n",
         "The edits file \"my edits.txt\", line 4: it has no tab between the history's text and the text to show "
         "instead"},
        {"A\tB\n\\#x\ty\nC\tD\n#x\tz\n#x\tz\n\\#x\tw\n",
         "The edits file \"my edits.txt\", line 6: it holds a second edit of \"#x\", whose first is on line 2"},
        {"Caf\xC3\xA9\tone\nCaf\xE9\ttwo\n",
         "The edits file \"my edits.txt\", line 2: it holds a second edit of \"Caf\xE9\", whose first is on line 1"},
    };
    for (const Case& c : cases) {
        try {
            parse_edits(c.bytes, "my edits.txt");
            ADD_FAILURE() << c.bytes << ": no error";
        } catch (const EditsFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// Every byte, in a key and in an edit, at the start of a text and within it,
// comes back as it was written; the file is sorted, starts with its comment,
// and has LF line ends and no byte-order mark.
TEST(EditsFile, WritingAndReadingKeepEveryText)
{
    EditTable table;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        table.set(text + "key", "edit" + text);
        table.set("key" + text, text + text);
    }
    table.set("No mfg/vendor info", "#Unknown\\c");
    const std::string bytes = format_edits(table);
    EXPECT_EQ(as_map(parse_edits(bytes, "edits.txt")), as_map(table));
    EXPECT_TRUE(bytes.starts_with("# "));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');

    const std::string small = format_edits(EditTable{{"b", "2"}, {"#a", "1"}, {"C\xE9", "\xE9"}});
    EXPECT_TRUE(small.ends_with("\n\\#a\t1\nC\xC3\xA9\t\xC3\xA9\nb\t2\n")) << small;
}

// The table against a std::map, through thousands of adds, changes and
// erases of keys whose hashes crowd one another (the index grows and its runs
// wrap); each edit's text stays readable through a view taken when it was set.
TEST(EditTable, AgreesWithAMapThroughAddsChangesAndErases)
{
    EditTable table;
    std::map<std::string, std::string> map;
    std::vector<std::pair<std::string_view, std::string>> views;  // a view, and the text it showed
    std::uint32_t random = 12345;
    const auto next = [&random] { return (random = random * 1664525u + 1013904223u) >> 16; };
    for (int step = 0; step < 20000; ++step) {
        // A few keys first, in an index so small that its runs often wrap at
        // its end; then many, of several lengths, as it grows.
        const std::string key = step < 10000
                                    ? "key " + std::to_string(next() % 9)
                                    : "key " + std::to_string(next() % 3000) + std::string(next() % 3 * 9, 'x');
        const std::string text = "text " + std::to_string(step);
        switch (next() % 4) {
        case 0: {
            const bool added = table.add(key, text) != nullptr;
            EXPECT_EQ(added, map.try_emplace(key, text).second) << key;
            break;
        }
        case 1:
        case 2:
            views.emplace_back(table.set(key, text).text(), text);
            map[key] = text;
            break;
        default: EXPECT_EQ(table.erase(key), map.erase(key) == 1) << key;
        }
        ASSERT_EQ(table.size(), map.size());
    }
    std::map<std::string, std::string> listed;
    for (const EditTable::Edit& edit : table)
        listed[std::string(edit.key())] = edit.text();
    EXPECT_EQ(listed, map);
    for (const auto& [key, text] : map) {
        const EditTable::Edit* edit = table.find(key);
        ASSERT_NE(edit, nullptr) << key;
        EXPECT_EQ(edit->text(), text);
    }
    EXPECT_EQ(table.find("key 3001"), nullptr);
    for (const auto& [view, text] : views)
        EXPECT_EQ(view, text);
}

TEST(EditStore, KeepsAndForgetsOneEditAtATimeInItsFile)
{
    TempDir dir;
    const std::string path = dir.file("edits.txt");
    EditStore store(path);  // no file yet
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.keep("Long Title", ""));  // never stored
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_TRUE(store.keep("Long Title", "Short"));
    EXPECT_TRUE(store.keep("(c) 1992 Capcom", "Capcom"));
    EXPECT_TRUE(store.keep("Long Title", "Shorter"));
    const std::string file = read_file(path);
    EXPECT_TRUE(file.ends_with("\n(c) 1992 Capcom\tCapcom\nLong Title\tShorter\n")) << file;
    EXPECT_EQ(EditStore(path).size(), 2u);

    EXPECT_TRUE(store.forget("(c) 1992 Capcom"));
    EXPECT_FALSE(store.forget("(c) 1992 Capcom"));
    EXPECT_TRUE(read_file(path).ends_with("\nLong Title\tShorter\n"));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"edits.txt"});

    // A file changed by hand is read again.
    write_file(path, "A\tB\nC\tD\n");
    store.load();
    ASSERT_TRUE(store.find("C"));
    EXPECT_EQ(*store.find("C"), "D");
    EXPECT_FALSE(store.find("Long Title"));
    // One that breaks the rules leaves the store as it was.
    write_file(path, "A\tB\nbroken\n");
    EXPECT_THROW(store.load(), EditsFileError);
    EXPECT_EQ(store.size(), 2u);
}

TEST(EditStore, CountsTheEditsUsedSinceTheStart)
{
    TempDir dir;
    write_file(dir.file("edits.txt"), "A\ta\nB\tb\nC\tc\n");
    EditStore store(dir.file("edits.txt"));
    store.start_counting();
    EXPECT_EQ(*store.use("A"), "a");
    store.use("A");
    EXPECT_FALSE(store.use("Z"));
    EXPECT_TRUE(store.find("B"));  // looking without using counts nothing
    EXPECT_EQ(store.used(), 1u);
    EXPECT_EQ(store.not_used(), 2u);
    store.keep("D", "d");  // stored for a text in view: used
    store.forget("A");
    EXPECT_EQ(store.used(), 1u);
    EXPECT_EQ(store.not_used(), 2u);
    store.start_counting();
    EXPECT_EQ(store.used(), 0u);
    EXPECT_EQ(store.not_used(), 3u);
}

// A store whose file cannot be written stays as it was, and says why.
TEST(EditStore, AFailedWriteChangesNothing)
{
    TempDir dir;
    write_file(dir.file("plain"), "");
    write_file(dir.file("edits.txt"), "A\ta\n");
    EditStore blocked(dir.file("plain") + "/edits.txt");
    try {
        blocked.keep("A", "a");
        ADD_FAILURE() << "stored";
    } catch (const FileError& error) {
        EXPECT_NE(
            std::string(error.what()).find("Cannot create the edits file \"" + dir.file("plain") + "/edits.txt\""),
            std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(blocked.empty());

    // An edit changed or forgotten while a folder stands where the file stood.
    EditStore store(dir.file("edits.txt"));
    std::filesystem::remove(dir.file("edits.txt"));
    std::filesystem::create_directory(dir.file("edits.txt"));
    EXPECT_THROW(store.keep("A", "changed"), FileError);
    EXPECT_THROW(store.forget("A"), FileError);
    EXPECT_THROW(store.keep("B", "new"), FileError);
    ASSERT_TRUE(store.find("A"));
    EXPECT_EQ(*store.find("A"), "a");
    EXPECT_FALSE(store.find("B"));

    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_THROW(EditStore(dir.file("folder")), FileError);
}

}  // namespace
}  // namespace calvaro::test
