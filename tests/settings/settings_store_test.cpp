/*
 * Tests load_settings and save_settings, which move a ConversionSettings to and from the Default
 * section of a settings file, using files in a fresh folder. fields ties every member into one
 * tuple, so whole settings compare in one EXPECT_EQ and print on failure. changed builds an
 * expected value as the defaults altered by one lambda. The cases cover how each key is parsed and
 * clamped, the exact bytes and key order of a save, and the foreign lines a save must keep. They
 * also cover round trips, and what a failed save leaves in the file.
 */
#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "temp_folder.hpp"

namespace calvaro {
namespace {

using SettingsStoreTest = test::TempFolder;

// All fields, for comparing and printing settings.
auto fields(const ConversionSettings& s)
{
    // std::tie holds references to s, so the tuple must be used before s goes away, as every
    // comparison here does.
    return std::tie(s.HistPath, s.LCDPath, s.Header, s.Footer, s.DefPre, s.DefPost, s.Shared, s.LCDLength, s.RowMode,
                    s.Center, s.Prompt, s.GamesPath);
}

// A plain function pointer is enough, because the lambdas passed here capture nothing.
ConversionSettings changed(void (*change)(ConversionSettings&))
{
    ConversionSettings settings;
    change(settings);
    return settings;
}

// A file written by an earlier save, with settings unlike the defaults.
const std::string kEarlierFile =
    "[Default]\r\nHistPath=old.dat\r\nLCDPath=old.lcd\r\nHeader=H\r\nFooter=F\r\nDefPre=P\r\nDefPost=Q\r\n"
    "Shared=S\r\nLCD length=33\r\nLCD lines=4\r\nCenter=1\r\nPrompt=1\r\n";

TEST_F(SettingsStoreTest, LoadReadsEachKeyOrItsDefault)
{
    struct Case {
        std::optional<std::string> file;  // nothing: no file
        ConversionSettings expected;
    };
    // LCD length is expected to be clamped to 1 through 80, with 0x1A read as 26. Text, an empty
    // value, or 2147483648 (one past the int range) leaves the default. LCD lines accepts 1 and
    // $4. Both 3 and 0 leave no row mode, while text leaves the default. Center and Prompt become
    // true for any nonzero number, including 2 and -1, and yes keeps the default. Keys match in
    // any case, and values lose outer blanks and one pair of quotes.
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"[Other]\nLCD length=33\n", {}},
        {"[Default]\nLCD length=0\n", changed([](ConversionSettings& s) { s.LCDLength = 1; })},
        {"[Default]\nLCD length=-7\n", changed([](ConversionSettings& s) { s.LCDLength = 1; })},
        {"[Default]\nLCD length=200\n", changed([](ConversionSettings& s) { s.LCDLength = 80; })},
        {"[Default]\nLCD length=abc\n", {}},
        {"[Default]\nLCD length=\n", {}},
        {"[Default]\nLCD length=2147483648\n", {}},
        {"[Default]\nLCD length=0x1A\n", changed([](ConversionSettings& s) { s.LCDLength = 26; })},
        {"[Default]\nLCD lines=1\n", changed([](ConversionSettings& s) { s.RowMode = RowMode::One; })},
        {"[Default]\nLCD lines=$4\n", changed([](ConversionSettings& s) { s.RowMode = RowMode::Four; })},
        {"[Default]\nLCD lines=3\n", changed([](ConversionSettings& s) { s.RowMode.reset(); })},
        {"[Default]\nLCD lines=0\n", changed([](ConversionSettings& s) { s.RowMode.reset(); })},
        {"[Default]\nLCD lines=four\n", {}},
        {"[Default]\nCenter=2\nPrompt=-1\n", changed([](ConversionSettings& s) { s.Center = s.Prompt = true; })},
        {"[Default]\nCenter=0\nPrompt=yes\n", {}},
        {"[Default]\nGamesPath=/roms\n", changed([](ConversionSettings& s) { s.GamesPath = "/roms"; })},
        {"[Default]\ngamespath= D:\\My Games \n", changed([](ConversionSettings& s) { s.GamesPath = "D:\\My Games"; })},
        {"[default]\nheader=\nFOOTER = \"  f  \"\n", changed([](ConversionSettings& s) {
             s.Header = "";
             s.Footer = "  f  ";
         })},
        {kEarlierFile, changed([](ConversionSettings& s) {
             // GamesPath stays empty because the earlier file has no such key.
             s = {"old.dat", "old.lcd", "H", "F", "P", "Q", "S", 33, RowMode::Four, true, true, ""};
         })},
    };
    for (const Case& c : cases) {
        // The file is removed first, so a case with no file does not read the one left by the case
        // before.
        std::filesystem::remove(path("a.INI"));
        if (c.file)
            put(path("a.INI"), *c.file);
        EXPECT_EQ(fields(load_settings(path("a.INI"))), fields(c.expected)) << "file: " << c.file.value_or("(none)");
    }
    // A folder in the file's place loads as all defaults, not as an error.
    EXPECT_EQ(fields(load_settings(folder())), fields(ConversionSettings{}));
}

TEST_F(SettingsStoreTest, SaveWritesAllKeysInOrder)
{
    // The backslash sequences are plain text here, and the save must store them as written, not as
    // line breaks.
    const ConversionSettings settings{"C:\\hist\\history.dat",
                                      "",
                                      "\\c",
                                      "",
                                      "*",
                                      "*\\r\\nNo info",
                                      "\\r\\n",
                                      95,
                                      RowMode::One,
                                      true,
                                      false,
                                      "C:\\roms"};
    save_settings(path("a.INI"), settings);
    // A new file gets every key in a fixed order, with \r\n line ends, and the row mode One
    // written as 1.
    EXPECT_EQ(get(path("a.INI")),
              "[Default]\r\nHistPath=C:\\hist\\history.dat\r\nLCDPath=\r\nHeader=\\c\r\nFooter=\r\nDefPre=*\r\n"
              "DefPost=*\\r\\nNo info\r\nShared=\\r\\n\r\nLCD length=95\r\nLCD lines=1\r\nCenter=1\r\nPrompt=0\r\n"
              "GamesPath=C:\\roms\r\n");
}

TEST_F(SettingsStoreTest, SaveKeepsForeignLines)
{
    put(path("a.INI"), "; kept\n[Window]\nLeft=10\n\n[Default]\nheader=old\nExtra=yes\n\n[Last]\nX=1\n");
    // The expected bytes show header rewritten in place as Header, Extra kept, and the missing
    // keys added after it with the file's \n line ends. Window and Last are left alone.
    save_settings(path("a.INI"), {});
    EXPECT_EQ(get(path("a.INI")),
              "; kept\n[Window]\nLeft=10\n\n[Default]\nHeader=\\c\nExtra=yes\nHistPath=\nLCDPath=\nFooter=\n"
              "DefPre=*\nDefPost=*\\r\\nNo info available\nShared=\\r\\n\nLCD length=20\nLCD lines=2\nCenter=0\n"
              "Prompt=0\nGamesPath=\n\n[Last]\nX=1\n");
}

TEST_F(SettingsStoreTest, RoundTripKeepsEveryValue)
{
    // Non-ASCII bytes, outer blanks and quotes, a lone quote, = and brackets, and 2047 characters
    // must all come back unchanged; 2047 is the most a profile read returns.
    const ConversionSettings settings{"/data/h\xe9story.dat",
                                      "/data/li\xdft.lcd",
                                      " \"quoted\" ",
                                      "'",
                                      std::string(2047, '\xff'),
                                      "\x80\x81 = [x]",
                                      " ",
                                      80,
                                      RowMode::Four,
                                      false,
                                      true,
                                      "/data/my g\xe4mes.txt"};
    save_settings(path("a.INI"), settings);
    EXPECT_EQ(fields(load_settings(path("a.INI"))), fields(settings));
}

TEST_F(SettingsStoreTest, CenterTwoIsSavedBackAsOne)
{
    put(path("a.INI"), "[Default]\nCenter=2\n");
    // Center=2 loads as true, and true is saved as 1.
    save_settings(path("a.INI"), load_settings(path("a.INI")));
    EXPECT_NE(get(path("a.INI")).find("\nCenter=1\n"), std::string::npos) << get(path("a.INI"));
}

TEST_F(SettingsStoreTest, SaveWithoutRowCountStopsAtLCDLines)
{
    put(path("a.INI"), kEarlierFile);
    ConversionSettings settings;
    // With no row mode and length 0, the save is expected to throw at LCD lines with this message.
    settings.RowMode.reset();
    settings.LCDLength = 0;
    try {
        save_settings(path("a.INI"), settings);
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid integer value");
    }
    // Every key before LCD lines is written in the file's \r\n line ends, LCD length as 0 without
    // clamping. LCD lines, Center and Prompt keep the earlier file's values, and no GamesPath is
    // added.
    EXPECT_EQ(get(path("a.INI")),
              "[Default]\r\nHistPath=\r\nLCDPath=\r\nHeader=\\c\r\nFooter=\r\nDefPre=*\r\n"
              "DefPost=*\\r\\nNo info available\r\nShared=\\r\\n\r\nLCD length=0\r\nLCD lines=4\r\nCenter=1\r\n"
              "Prompt=1\r\n");
}

TEST_F(SettingsStoreTest, SaveThatStopsAtAKeyWritesTheKeysBeforeIt)
{
    put(path("a.INI"), kEarlierFile);
    ConversionSettings settings;
    settings.HistPath = "new.dat";
    // The line break makes Footer's write throw, so HistPath and Header, which come before it, are
    // saved. Footer and DefPre keep the earlier file's values.
    settings.Footer = "line\nbreak";
    EXPECT_THROW(save_settings(path("a.INI"), settings), SettingsError);
    const ConversionSettings stored = load_settings(path("a.INI"));
    EXPECT_EQ(stored.HistPath, "new.dat");
    EXPECT_EQ(stored.Header, "\\c");
    EXPECT_EQ(stored.Footer, "F");
    EXPECT_EQ(stored.DefPre, "P");
}

TEST_F(SettingsStoreTest, UnwritableSettingsFileGivesTheMessage)
{
    std::filesystem::create_directory(path("folder.INI"));
    put(path("plain file"), "kept");
    // A folder in the file's place, and a path that runs through a plain file, must both fail with
    // the message.
    const std::filesystem::path files[] = {path("folder.INI"), path("plain file") / "a.INI"};
    for (const std::filesystem::path& file : files) {
        try {
            save_settings(file, {});
            ADD_FAILURE() << "no error for " << file;
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string());
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(path("folder.INI")));
    // Neither the folder nor the plain file may be changed by the failed saves.
    EXPECT_EQ(get(path("plain file")), "kept");
}

// A missing row count is no fault of the file.
TEST_F(SettingsStoreTest, MissingRowCountIsNoFileError)
{
    ConversionSettings settings;
    settings.RowMode.reset();
    // Catching SettingsFileError before SettingsError lets the test tell a file error apart from
    // any other settings error.
    try {
        save_settings(path("a.INI"), settings);
        ADD_FAILURE() << "no error";
    } catch (const SettingsFileError&) {
        ADD_FAILURE() << "reported as a file error";
    } catch (const SettingsError&) {
    }
}

// The per-user file's folders are made on the first save, for the user alone.
TEST_F(SettingsStoreTest, SaveMakesTheMissingFolders)
{
    // Neither config nor config/calvaro exists before the save, so the save itself must make both
    // folders.
    const std::filesystem::path file = path("config") / "calvaro" / "calvaro.INI";
    ConversionSettings settings;
    settings.Footer = "made";
    save_settings(file, settings);
    EXPECT_EQ(load_settings(file).Footer, "made");
#ifndef _WIN32
    // The folders are the user's alone (Windows has no such permission bits).
    for (const std::filesystem::path& folder : {path("config"), path("config") / "calvaro"})
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << folder;
#endif
}

}  // namespace
}  // namespace calvaro
