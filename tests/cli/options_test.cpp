// Reading the command line into the run's settings and the program's flags.

#include "cli/options.hpp"

#include "cli/exit_status.hpp"

#include "base/version.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace calvaro::cli {
namespace {

// Puts the program's name in front as argv[0], so each test lists only what follows it on a
// command line; the char pointers borrow from args and stay valid only while this call runs.
ParseResult parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "calvaro-cli");
    std::vector<const char*> argv;
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, TwoPathsAloneGiveTheDefaults)
{
    const ParseResult result = parse({"history.dat", "list.lcd"});
    ASSERT_TRUE(result.command) << result.err;
    ConversionSettings expected;
    expected.HistPath = "history.dat";
    expected.LCDPath = "list.lcd";
    const ConversionSettings settings = result.command->settings();
    // Compares the texts of fields 0 to 6 with those of a ConversionSettings that holds only the
    // two paths, so a text the parser sets on its own shows up here by its field number.
    for (int field = 0; field < 7; ++field)
        EXPECT_EQ(settings.text(TextField(field)), expected.text(TextField(field))) << field;
    EXPECT_EQ(settings.LCDLength, 20);
    EXPECT_EQ(settings.RowMode, RowMode::Two);
    EXPECT_FALSE(settings.Center);
    EXPECT_FALSE(settings.Prompt);
    EXPECT_FALSE(result.command->force);
    EXPECT_FALSE(result.command->quiet);
}

TEST(CommandLine, TextsAreTakenAsTypedWithTheirBackslashes)
{
    // Each text is kept as typed: "\\x\\n" stays backslash, x, backslash, n with nothing decoded,
    // "--footer=" gives an empty footer, the byte 0xE9 passes through, and "-" as the second path
    // names standard output.
    const ParseResult result =
        parse({"--header", "\\x\\n", "--footer=", "--pre", "a,b", "--post", "\\r\\n\xe9", "--delimiter=-", "--columns",
               "080", "--rows", "4", "--center", "--prompt", "-f", "-q", "in", "-"});
    ASSERT_TRUE(result.command) << result.err;
    const ConversionSettings settings = result.command->settings();
    EXPECT_EQ(settings.Header, "\\x\\n");
    EXPECT_EQ(settings.Footer, "");
    EXPECT_EQ(settings.DefPre, "a,b");
    EXPECT_EQ(settings.DefPost, "\\r\\n\xe9");
    EXPECT_EQ(settings.Shared, "-");
    EXPECT_EQ(settings.LCDLength, 80);  // decimal, not octal
    EXPECT_EQ(settings.RowMode, RowMode::Four);
    EXPECT_TRUE(settings.Center);
    EXPECT_TRUE(settings.Prompt);
    EXPECT_EQ(settings.LCDPath, "-");
    EXPECT_TRUE(result.command->force);
    EXPECT_TRUE(result.command->quiet);
}

TEST(CommandLine, BadUsageExitsWithTwoAndSaysWhy)
{
    // Each command line must be refused. Columns 0 and 81 fail where 80 passed above, and so does
    // any text that is not plain decimal. Rows 3 and 0 fail where 1 and 4 pass. Also refused:
    // fewer than two paths without --settings, an unknown option, two contradictory flags, and a
    // third path.
    const std::vector<std::vector<std::string>> cases = {
        {"--columns", "0", "h", "o"},
        {"--columns", "81", "h", "o"},
        {"--columns", "abc", "h", "o"},
        {"--columns", "-5", "h", "o"},
        {"--columns", "0x10", "h", "o"},
        {"--columns", "1.5", "h", "o"},
        {"--columns", "", "h", "o"},
        {"--rows", "3", "h", "o"},
        {"--rows", "0", "h", "o"},
        {"h"},
        {},
        {"--bogus", "h", "o"},
        {"--center", "--no-center", "h", "o"},
        {"h", "o", "extra"},
    };
    for (const auto& args : cases) {
        // Each argument goes in brackets, so that an empty one still shows as [] in a failure
        // message.
        std::string shown;
        for (const auto& arg : args)
            shown += "[" + arg + "]";
        const ParseResult result = parse(args);
        EXPECT_FALSE(result.command) << shown;
        EXPECT_EQ(result.exit_status, code(ExitStatus::Usage)) << shown;
        // rfind from position 0 only matches at the start, so this is a prefix test.
        EXPECT_EQ(result.err.rfind("calvaro-cli: ", 0), 0u) << shown << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
}

TEST(CommandLine, AnOptionGivenTwiceIsRefusedInOurWords)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--columns", "20", "--columns=40", "h", "o"}, "--columns"},
        {{"--footer=", "--footer", "x", "h", "o"}, "--footer"},
        {{"--settings", "a.INI", "--settings", "b.INI"}, "--settings"},
    };
    // The refusal message is exact and is the same whether the value comes as "--x v" or "--x=v".
    for (const auto& [args, name] : cases) {
        const ParseResult result = parse(args);
        EXPECT_FALSE(result.command) << name;
        EXPECT_EQ(result.exit_status, code(ExitStatus::Usage)) << name;
        EXPECT_EQ(result.err,
                  "calvaro-cli: " + name + " can be given only once\nRun 'calvaro-cli --help' for more information.\n");
    }
    // A flag said twice means what it means once.
    const ParseResult flags = parse({"-f", "--force", "--center", "--center", "h", "o"});
    ASSERT_TRUE(flags.command) << flags.err;
    EXPECT_TRUE(flags.command->force);
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutput)
{
    const ParseResult help = parse({"--help"});
    EXPECT_FALSE(help.command);
    EXPECT_EQ(help.exit_status, code(ExitStatus::Done));
    EXPECT_NE(help.out.find("Usage: calvaro-cli [OPTIONS] HISTORY OUTPUT\n"
                            "       calvaro-cli --settings FILE [OPTIONS] [HISTORY] [OUTPUT]\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("--header TEXT=\\c"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ParseResult version = parse({"--version"});
    EXPECT_FALSE(version.command);
    EXPECT_EQ(version.exit_status, code(ExitStatus::Done));
    // Then the versions of the libraries that read history files, with the
    // decoders libarchive was built with: zlib and liblzma on every system.
    // The program's version is project()'s, its dots matched as dots.
    const std::string program = "calvaro-cli " + std::regex_replace(CALVARO_VERSION, std::regex("\\."), "\\.");
    // regex_match needs the whole output to match, so these four lines must come in this order
    // with nothing else around them.
    EXPECT_TRUE(
        std::regex_match(version.out, std::regex(program + "\n"
                                                           "expat [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                           "libarchive [0-9]+\\.[0-9]+\\.[0-9]+ with zlib [0-9][^\n]*\n"
                                                           "zlib [0-9]+\\.[0-9]+[^\n]*\n")))
        << version.out;
    // liblzma sits inside the libarchive line's [^\n]* tail, so its presence is checked on its
    // own.
    EXPECT_NE(version.out.find(", liblzma "), std::string::npos) << version.out;
    EXPECT_EQ(version.err, "");
}

// The help text and the man page describe every exit status there is, and no other.
TEST(CommandLine, ExitStatusesAreDescribedFromTheirEnum)
{
    const ParseResult help = parse({"--help"});
    EXPECT_NE(help.out.find(exit_status_help()), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 refused or not overwritten, 2 bad usage, 3 file error."),
              std::string::npos);

    std::ifstream man(CALVARO_MAN_PAGE);
    ASSERT_TRUE(man) << CALVARO_MAN_PAGE;
    std::vector<std::string> described;
    bool in_section = false;
    std::string previous;
    // previous is updated after each line, so it always holds the line before. Any .SH heading
    // sets in_section, which is true only for the EXIT STATUS section. Inside it, a ".B " line
    // right after ".TP" names one status, and substr(3) drops the ".B ".
    for (std::string line; std::getline(man, line); previous = line)
        if (line.starts_with(".SH"))
            in_section = line == ".SH \"EXIT STATUS\"";
        else if (in_section && previous == ".TP" && line.starts_with(".B "))
            described.push_back(line.substr(3));
    std::vector<std::string> expected;
    // The expected codes follow the order of kExitStatusTexts, so the man page must list every
    // status, in that order, with no extra ones.
    for (const ExitStatusText& entry : kExitStatusTexts)
        expected.push_back(std::to_string(code(entry.status)));
    EXPECT_EQ(described, expected);
}

TEST(CommandLine, OptionsOverrideASettingsFileButPromptingComesFromTheCommandLine)
{
    ConversionSettings file;
    file.HistPath = "from-file.dat";
    file.LCDPath = "from-file.lcd";
    file.Header = "H";
    file.LCDLength = 40;
    // A file's settings may carry no row mode at all, and settings() must pass that through
    // unchanged.
    file.RowMode = std::nullopt;
    file.Center = true;
    file.Prompt = true;

    // Only HistPath is given on the command line, so LCDPath comes from the file. --no-center
    // overrides the file's Center, and Prompt stays false even though the file sets it, because
    // --prompt is absent.
    const ParseResult result = parse({"--settings", "calvaro.INI", "--no-center", "--footer", "F", "mine.dat"});
    ASSERT_TRUE(result.command) << result.err;
    EXPECT_EQ(result.command->settings_file, "calvaro.INI");
    const ConversionSettings settings = result.command->settings(file);
    EXPECT_EQ(settings.HistPath, "mine.dat");
    EXPECT_EQ(settings.LCDPath, "from-file.lcd");
    EXPECT_EQ(settings.Header, "H");
    EXPECT_EQ(settings.Footer, "F");
    EXPECT_EQ(settings.LCDLength, 40);
    EXPECT_EQ(settings.RowMode, std::nullopt);  // the run refuses this
    EXPECT_FALSE(settings.Center);
    EXPECT_FALSE(settings.Prompt);

    // --rows and --columns replace the file's values, while Center and HistPath, which are not
    // given here, come from the file.
    const ParseResult rows = parse({"--settings", "calvaro.INI", "--rows", "1", "--columns", "9"});
    ASSERT_TRUE(rows.command) << rows.err;
    const ConversionSettings overridden = rows.command->settings(file);
    EXPECT_EQ(overridden.RowMode, RowMode::One);
    EXPECT_EQ(overridden.LCDLength, 9);
    EXPECT_TRUE(overridden.Center);
    EXPECT_EQ(overridden.HistPath, "from-file.dat");
}

}  // namespace
}  // namespace calvaro::cli
