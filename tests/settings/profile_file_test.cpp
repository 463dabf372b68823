/*
 * Tests read_profile_string and write_profile_string on files put into a fresh folder for each
 * test. Each table case rewrites a.INI with put, calls the function under test, and compares the
 * value read or the bytes returned by get. Reads are expected to match section and key names in
 * any letter case with blanks trimmed, drop one pair of matching quotes, and stop at 2047
 * characters. A missing file or a folder reads as a missing key. Writes are expected to change
 * only the key's line, keep the file's line ends, and leave the file as it was when they throw.
 */
#include "settings/profile_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <optional>
#include <string>

#include "settings/settings_error.hpp"
#include "temp_folder.hpp"

using namespace std::string_literals;

namespace calvaro {
namespace {

using ProfileFileTest = test::TempFolder;

TEST_F(ProfileFileTest, ReadsKeysOfTheirSection)
{
    // The bytes of one file, the section and key asked for, and the expected value; nullopt means
    // the key is not found.
    struct Case {
        std::string file, section, key;
        std::optional<std::string> value;
    };
    // Expected rules: blanks around a value go, unless one matching pair of double or single
    // quotes surrounds it. A lone or unmatched quote stays. Everything after the first = is the
    // value. The first of two equal keys wins. A stray \r before \r\n stays. A comment line or a
    // line without = is no key. An unclosed header still opens its section. Junk lines are
    // skipped. The s suffix keeps the embedded NUL bytes, which a plain const char* would cut off.
    const Case cases[] = {
        {"[Default]\nKey=value\n", "Default", "Key", "value"},
        {"[Default]\r\nKey=value\r\nNext=x\r\n", "Default", "Key", "value"},
        {"  [ dEFAULT ]  \n  kEY  =  value with  blanks \t\n", "Default", "Key", "value with  blanks"},
        {"[Default]\nKey=\n", "Default", "Key", ""},
        {"[Default]\nKey=\"  quoted  \"\n", "Default", "Key", "  quoted  "},
        {"[Default]\nKey= 'single' \n", "Default", "Key", "single"},
        {"[Default]\nKey=\"mixed'\n", "Default", "Key", "\"mixed'"},
        {"[Default]\nKey=\"\n", "Default", "Key", "\""},
        {"[Default]\nKey=\"\"\"\"\n", "Default", "Key", "\"\""},
        {"[Default]\nKey=a=b\n", "Default", "Key", "a=b"},
        {"[Default]\nKey=first\nKey=second\n", "Default", "Key", "first"},
        {"[Default]\nKey=\xe9\xff\x80\n", "Default", "Key", "\xe9\xff\x80"},
        {"[Default]\nKey=a\0b\n"s, "Default", "Key", "a\0b"s},
        {"[Default]\nKey=cr\r\r\n", "Default", "Key", "cr\r"},
        {"[Default]\nKey=no line end", "Default", "Key", "no line end"},
        {"Key=before any section\n[Default]\n", "Default", "Key", std::nullopt},
        {"[Other]\nKey=elsewhere\n[Default]\nOther=1\n", "Default", "Key", std::nullopt},
        {"[Default]\n;Key=comment\nKey\n", "Default", "Key", std::nullopt},
        {"[Default\nKey=unclosed header\n", "Default", "Key", "unclosed header"},
        {"[Other]\n\0\xff\x01[Default]\n\xfe\0=\nKey=junk\n"s, "Default", "Key", std::nullopt},
        {"\0\xff\n[Default]\n\xfe\0\x80\n\nKey=after junk\n"s, "Default", "Key", "after junk"},
        {"", "Default", "Key", std::nullopt},
    };
    // Every case writes the same file name over the last case's file, so no case reads bytes left
    // by another.
    for (const Case& c : cases) {
        put(path("a.INI"), c.file);
        // The file's bytes are printed on a failure, so the failing case can be found.
        EXPECT_EQ(read_profile_string(path("a.INI"), c.section, c.key), c.value) << "file: " << c.file;
    }
}

TEST_F(ProfileFileTest, MissingFileOrFolderReadsAsMissing)
{
    // A missing file and a path naming a folder both read as nullopt, not as an error.
    EXPECT_EQ(read_profile_string(path("none.INI"), "Default", "Key"), std::nullopt);
    EXPECT_EQ(read_profile_string(folder(), "Default", "Key"), std::nullopt);
}

TEST_F(ProfileFileTest, LongValuesReadAsTheirFirst2047Characters)
{
    // 2047 is exactly the limit, 2048 is one past it, and 1 MiB is far past it.
    for (const std::size_t length : {std::size_t{2047}, std::size_t{2048}, std::size_t{1} << 20}) {
        std::string value(length, 'v');
        // Marking index 2046, the last character kept, shows that the cut falls after it and not
        // one character early.
        value[2046] = 'e';
        // For lengths past 2047 the closing quote lies beyond the cut, yet the expected result
        // still lacks the opening quote.
        put(path("a.INI"), "[Default]\nKey=\"" + value + "\"\nNext=1\n");
        const std::optional<std::string> read = read_profile_string(path("a.INI"), "Default", "Key");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, value.substr(0, 2047)) << "length " << length;
        // Next must still read as 1, so the key after an overlong line is found whole.
        EXPECT_EQ(read_profile_string(path("a.INI"), "Default", "Next"), "1");
    }
}

TEST_F(ProfileFileTest, LargeBinaryFileIsReadAndUpdated)
{
    // 10 MiB of bytes of every kind, with NULs, line breaks and brackets anywhere, before the real
    // section.
    std::string junk(10 << 20, '\0');
    // Each byte comes from arithmetic on its index, so every run writes the same bytes without a
    // random seed.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>(i * 2654435761u >> 13);
    // The leading newline puts the header on a line of its own, whatever the last junk byte is.
    put(path("a.INI"), junk + "\n[Default]\nKey=found\n");
    EXPECT_EQ(read_profile_string(path("a.INI"), "Default", "Key"), "found");

    write_profile_string(path("a.INI"), "Default", "Key", "changed");
    // The whole junk prefix must come back byte for byte, so the write may change nothing but the
    // key's line.
    EXPECT_EQ(get(path("a.INI")), junk + "\n[Default]\nKey=changed\n");
}

TEST_F(ProfileFileTest, WriteChangesOnlyTheKeysLine)
{
    struct Case {
        std::string before, key, value, after;
    };
    // Where the file has no line end to copy, as in "[Default]" or an empty file, the cases expect
    // \r\n. Otherwise the cases expect the file's own \n or \r\n. A value is quoted only when its
    // first or last character is a blank or a quote, and only if it is not a lone quote. So "a
    // \"b\" c" stays bare, and "\"q\"" gains an outer pair.
    const Case cases[] = {
        // replaced in place, whatever its spelling; the line end stays
        {"; settings\n[Other]\nKey=9\n\n[Default]\nA=1\n  kEY = old \n\n[Other2]\nKey=8\n", "Key", "new",
         "; settings\n[Other]\nKey=9\n\n[Default]\nA=1\nKey=new\n\n[Other2]\nKey=8\n"},
        {"[Default]\r\nKey=old\r\n; note\r\n", "Key", "new", "[Default]\r\nKey=new\r\n; note\r\n"},
        {"[Default]\nKey=old", "Key", "new", "[Default]\nKey=new"},
        // a missing key goes after the last key of its section
        {"[Default]\nA=1\n; about A\n\n[Other]\nB=2\n", "Key", "v",
         "[Default]\nA=1\nKey=v\n; about A\n\n[Other]\nB=2\n"},
        {"[Default]\r\n\r\n[Other]\r\n", "Key", "v", "[Default]\r\nKey=v\r\n\r\n[Other]\r\n"},
        {"[Default]\nA=1", "Key", "v", "[Default]\nA=1\nKey=v"},
        {"[Default]", "Key", "v", "[Default]\r\nKey=v"},
        // a missing section goes at the end, in the file's line ends
        {"; only a comment\n[Other]\nB=2\n", "Key", "v", "; only a comment\n[Other]\nB=2\n\n[Default]\nKey=v\n"},
        {"[Other]\r\nB=2", "Key", "v", "[Other]\r\nB=2\r\n\r\n[Default]\r\nKey=v\r\n"},
        {"", "Key", "v", "[Default]\r\nKey=v\r\n"},
        // values that would lose blanks or quotes are stored in double quotes
        {"", "Key", " ", "[Default]\r\nKey=\" \"\r\n"},
        {"", "Key", "'q'", "[Default]\r\nKey=\"'q'\"\r\n"},
        {"", "Key", "\"q\"", "[Default]\r\nKey=\"\"q\"\"\r\n"},
        {"", "Key", "\"", "[Default]\r\nKey=\"\r\n"},
        {"", "Key", "a \"b\" c", "[Default]\r\nKey=a \"b\" c\r\n"},
    };
    for (const Case& c : cases) {
        put(path("a.INI"), c.before);
        write_profile_string(path("a.INI"), "Default", c.key, c.value);
        EXPECT_EQ(get(path("a.INI")), c.after) << "before: " << c.before;
        // Reading back shows that each form written, quoted or bare, reads as exactly the value
        // given.
        EXPECT_EQ(read_profile_string(path("a.INI"), "Default", c.key), c.value) << "before: " << c.before;
    }
}

TEST_F(ProfileFileTest, LineBreakInValueIsRefused)
{
    put(path("a.INI"), "[Default]\nKey=old\n");
    // A line feed, a carriage return and the pair are each refused.
    for (const char* value : {"a\nb", "a\rb", "\r\n"}) {
        try {
            write_profile_string(path("a.INI"), "Default", "Key", value);
            ADD_FAILURE() << "no error for a line break";
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unable to write to " + path("a.INI").string() + ": the value of \"Key\" holds a line break");
        }
    }
    // The file is compared once, after all three attempts, so none of them may have changed it.
    EXPECT_EQ(get(path("a.INI")), "[Default]\nKey=old\n");
}

TEST_F(ProfileFileTest, UnwritableFileGivesTheMessageAndChangesNothing)
{
    std::filesystem::create_directory(path("folder.INI"));
    // A folder standing where the file should be, and a file inside a folder that does not exist,
    // both cannot be written.
    const std::filesystem::path files[] = {path("folder.INI"), path("no such folder") / "a.INI"};
    for (const std::filesystem::path& file : files) {
        try {
            write_profile_string(file, "Default", "Key", "v");
            ADD_FAILURE() << "no error for " << file;
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string());
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.INI")));
    // The folder must still be empty and the missing folder must not have been made, so a failed
    // write creates nothing.
    EXPECT_TRUE(std::filesystem::is_empty(path("folder.INI")));
    EXPECT_FALSE(std::filesystem::exists(path("no such folder")));
    EXPECT_TRUE(std::filesystem::is_directory(folder()));
}

#ifndef _WIN32
// Links and permissions as POSIX systems have them.
TEST_F(ProfileFileTest, ReplacementKeepsPermissionsLinksAndLeavesNoTemporaryFile)
{
    namespace fs = std::filesystem;
    put(path("real.INI"), "[Default]\nKey=old\n");
    // Group read is an unusual bit to set, so finding it afterwards shows the mode was carried
    // over to the new file, not reset.
    fs::permissions(path("real.INI"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.INI", path("link.INI"));

    // The write goes through the link; the link must stay a link and the file it points at must
    // change.
    write_profile_string(path("link.INI"), "Default", "Key", "new");

    EXPECT_TRUE(fs::is_symlink(path("link.INI")));
    EXPECT_EQ(get(path("real.INI")), "[Default]\nKey=new\n");
    EXPECT_EQ(fs::status(path("real.INI")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Exactly two entries, real.INI and link.INI, so no temporary file stays beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}
#endif

// Refused with the settings' own words. On Windows the read-only mark refuses
// the file whoever runs the program (Wine running as root included); elsewhere
// permissions do not stop root.
TEST_F(ProfileFileTest, ReadOnlyFileIsNotReplaced)
{
    namespace fs = std::filesystem;
    put(path("a.INI"), "[Default]\nKey=old\n");
    fs::permissions(path("a.INI"), fs::perms::owner_read);
#ifndef _WIN32
    // Opening for append succeeds only when this user may write in spite of the mode, as root may;
    // then no refusal can be tested.
    if (std::ofstream(path("a.INI"), std::ios::app))
        GTEST_SKIP() << "this user may write read-only files";
#endif
    std::string refusal;
    try {
        write_profile_string(path("a.INI"), "Default", "Key", "new");
    } catch (const SettingsFileError& error) {
        refusal = error.what();
    }
    // Write permission is given back before any check, so the read-only mode does not outlast the
    // test.
    fs::permissions(path("a.INI"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(refusal, "Unable to write to " + path("a.INI").string());
    EXPECT_EQ(get(path("a.INI")), "[Default]\nKey=old\n");
}

}  // namespace
}  // namespace calvaro
