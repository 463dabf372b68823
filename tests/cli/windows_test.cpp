// calvaro-cli.exe on Windows: the same lists, exit statuses and messages as on
// other systems, with Windows' paths: "\" between folders, letter case that
// does not tell files apart, names in the ANSI code page, and no console.

#include "cli/console_output.hpp"
#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include "base/text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <windows.h>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

// A std::string, so paths can be built with + from other strings as well as from literals.
const std::string kExamples = CALVARO_EXAMPLES;

// The folder's path as Windows writes it, with "\" between the parts.
std::string windows_folder(const TempDir& dir)
{
    // dir.path() may use "/" between parts; every "/" becomes "\", so "C:/tmp/t1" gives
    // "C:\tmp\t1".
    std::string path = dir.path().string();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string windows_path(const TempDir& dir, const std::string& name)
{
    // windows_path(dir, "list.lcd") gives the folder, one "\" and the name.
    return windows_folder(dir) + "\\" + name;
}

TEST(CliWindows, ExampleHistoriesGiveTheirListsByteForByte)
{
    struct Case {
        std::string history, list;
    };
    // Each history form, the modern XML one included, must give the bytes of the example list
    // beside it; both modern histories share one list.
    const Case cases[] = {
        {"/history.dat", "/list.lcd"},
        {"/modern/history.dat", "/modern/list.lcd"},
        {"/modern/history.xml", "/modern/list.lcd"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The history path keeps the examples' own separators while the list path uses "\", so
        // each run mixes both kinds.
        const CliOutcome run = run_cli({"--force", kExamples + c.history, windows_path(dir, "list.lcd")});
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << c.history << ": " << run.err;
        EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(kExamples + c.list)) << c.history;
    }
}

TEST(CliWindows, HistoryPipedFromDashToDashByteForByte)
{
    // "-" on both sides reads the history from standard input and writes the list to standard
    // output. Equal bytes show that neither stream's line ends were translated, as a text-mode
    // stream would do.
    const CliOutcome run = run_cli({"-", "-"}, read_file(kExamples + "/history.dat"));
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(run.out, read_file(kExamples + "/list.lcd"));
}

TEST(CliWindows, ExitStatusesAndMessagesAsElsewhere)
{
    struct Case {
        std::vector<std::string> args;  // "@" stands for the test's folder
        ExitStatus status;
        std::string message;  // a text that standard error holds
    };
    // Besides success, these cases cover several failures. An unknown option is a usage error
    // naming it, and a missing history is NotDone. A list in a missing folder, or a list path that
    // is the folder itself, is FileError with the system's reason. --prompt is refused because
    // run_cli gives no terminal.
    const Case cases[] = {
        {{"@\\history.dat", "@\\list.lcd"}, ExitStatus::Done, "Processing finished! (12 records created)\n"},
        {{"--no-such-option", "@\\history.dat", "@\\list.lcd"}, ExitStatus::Usage, "--no-such-option"},
        {{"@\\missing.dat", "@\\list.lcd"}, ExitStatus::NotDone, "The history.dat file does not exist!"},
        {{"@\\history.dat", "@\\no\\such\\folder\\list.lcd"},
         ExitStatus::FileError,
         "\\no\\such\\folder\\list.lcd\": No such file or directory"},
        {{"@\\history.dat", "@"}, ExitStatus::FileError, "Is a directory"},
        {{"--prompt", "@\\history.dat", "@\\list.lcd"}, ExitStatus::Usage, "--prompt needs a terminal"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Every case gets the example history, so only the argument under test can fail.
        write_file(dir.file("history.dat"), read_file(kExamples + "/history.dat"));
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg[0] == '@' ? windows_folder(dir) + arg.substr(1) : arg);
        const CliOutcome run = run_cli(args);
        // The last argument tells the cases apart in a failure message.
        EXPECT_EQ(run.status, code(c.status)) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << " not in: " << run.err;
    }
}

TEST(CliWindows, PathsWithBackslashesAndMixedSeparators)
{
    TempDir dir;
    CreateDirectoryA(windows_path(dir, "in").c_str(), nullptr);
    CreateDirectoryA(windows_path(dir, "out").c_str(), nullptr);
    write_file(dir.file("in/history.dat"), read_file(kExamples + "/history.dat"));
    // One list path ends in "\", the other in "/". The two names differ, so neither run finds an
    // existing list to ask about.
    for (const std::string& list : {windows_path(dir, "out\\list.lcd"), windows_path(dir, "out/other.lcd")}) {
        const CliOutcome run = run_cli({windows_path(dir, "in\\history.dat"), list});
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << list << ": " << run.err;
        EXPECT_EQ(read_file(list), read_file(kExamples + "/list.lcd")) << list;
    }
}

TEST(CliWindows, PathPartsSplitAtBackslashSlashAndColon)
{
    struct Case {
        std::string path, folder, name;
    };
    // The folder part keeps its trailing separator, or the colon of a drive-relative path such as
    // "C:list.lcd". With no separator it is empty and the whole path is the name.
    const Case cases[] = {
        {"C:\\lists\\list.lcd", "C:\\lists\\", "list.lcd"},
        {"C:list.lcd", "C:", "list.lcd"},
        {"lists/list.lcd", "lists/", "list.lcd"},
        {"list.lcd", "", "list.lcd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder_part(c.path), c.folder) << c.path;
        EXPECT_EQ(file_name_part(c.path), c.name) << c.path;
    }
}

TEST(CliWindows, TheHistoryFileInAnotherLetterCaseIsRefusedAsTheList)
{
    TempDir dir;
    const std::string history = read_file(kExamples + "/history.dat");
    write_file(dir.file("history.dat"), history);
    // HISTORY.DAT is the same file as history.dat on Windows. So even with --force it must be
    // refused as the list, with FileError and the history bytes untouched.
    const CliOutcome run = run_cli({"--force", windows_path(dir, "history.dat"), windows_path(dir, "HISTORY.DAT")});
    EXPECT_EQ(run.status, code(ExitStatus::FileError)) << run.err;
    EXPECT_NE(run.err.find("it is the history file itself"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir.file("history.dat")), history);
}

TEST(CliWindows, AnExistingListIsRefusedWithNoConsole)
{
    TempDir dir;
    write_file(dir.file("list.lcd"), "old list");
    const std::vector<std::string> args = {kExamples + "/history.dat", windows_path(dir, "list.lcd")};
    // run_cli gives the program no console, so an existing list cannot be asked about. It is
    // refused with NotDone and a hint at --force, and it keeps its bytes.
    const CliOutcome refused = run_cli(args);
    EXPECT_EQ(refused.status, code(ExitStatus::NotDone)) << refused.err;
    EXPECT_NE(refused.err.find("there is no terminal to ask on; --force overwrites it"), std::string::npos)
        << refused.err;
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list");

    std::vector<std::string> forced = args;
    forced.insert(forced.begin(), "--force");
    EXPECT_EQ(run_cli(forced).status, code(ExitStatus::Done));
    EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(kExamples + "/list.lcd"));
    // After the forced run the folder holds only the new list, with no temporary file left beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A list marked read-only is refused with the words a read-only list gets on
// other systems, also where a write to it would go through (Wine as root), and
// is kept with its mark.
TEST(CliWindows, AListMarkedReadOnlyIsRefusedAndKept)
{
    TempDir dir;
    const std::string list = windows_path(dir, "list.lcd");
    write_file(dir.file("list.lcd"), "old list\r\n");
    // Without the mark the run would test nothing, so setting it must succeed.
    ASSERT_TRUE(SetFileAttributesA(list.c_str(), FILE_ATTRIBUTE_READONLY));
    const CliOutcome run = run_cli({"--force", kExamples + "/history.dat", list});
    // The attributes are read before the mark is cleared, so the test can check the run kept it.
    // Clearing right after, before any check, leaves the file deletable whatever the checks find.
    const DWORD attributes = GetFileAttributesA(list.c_str());
    SetFileAttributesA(list.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.status, code(ExitStatus::FileError)) << run.err;
    // The whole of standard error is one line: the program's name, the path quoted as given and
    // the system's reason.
    EXPECT_EQ(run.err, "calvaro-cli: Cannot write the list file \"" + list + "\": Permission denied\n");
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list\r\n");
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"list.lcd"});
}
// Paths are bytes in the ANSI code page: Windows-1252 bytes name the files that
// Windows shows with those letters.
TEST(CliWindows, Windows1252PathsNameTheRightFiles)
{
    // The names below are single bytes that stand for other letters under other code pages, so the
    // test runs only under Windows-1252.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1252";
    TempDir dir;
    const std::string folder = windows_path(dir, "Caf\xe9");  // Café
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string history = folder + "\\histoire \x80.dat";  // histoire €.dat
    const std::string list = folder + "\\liste \x80.lcd";
    // TRUE makes the copy fail if the target already exists, so the history is a new file under
    // the new name.
    ASSERT_TRUE(CopyFileA((kExamples + "/history.dat").c_str(), history.c_str(), TRUE));

    const CliOutcome run = run_cli({history, list});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    // The same path in UTF-16. Finding the list there, with the example's bytes, shows that the
    // ANSI bytes named the file Windows shows with those letters.
    const std::wstring wide_list = dir.path().wstring() + L"\\Caf\u00e9\\liste \u20ac.lcd";
    EXPECT_NE(GetFileAttributesW(wide_list.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(read_file(std::filesystem::path(wide_list)), read_file(kExamples + "/list.lcd"));
}

}  // namespace
}  // namespace calvaro::test

// On a console, whose code page is neither UTF-8 nor the ANSI one, texts go
// through WriteConsoleW as what they are: the preview's UTF-8 and a message's
// ANSI bytes both read right.
TEST(CliWindows, TextsOnAConsoleReadRight)
{
    // AllocConsole fails when the process already has a console; the test cannot then read its own
    // writes, so it is skipped.
    if (!AllocConsole())
        GTEST_SKIP() << "no console can be made here";
    // write_text takes a FILE* on the console's output. A second handle, opened for reading as
    // well, lets the test read back the screen.
    std::FILE* console = std::fopen("CONOUT$", "wb");
    ASSERT_NE(console, nullptr);
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    // Reads up to 15 characters from column 0 of a row. The zeroed 16-slot buffer and the count
    // read keep the string to what was actually read.
    const auto row_text = [screen](SHORT row) {
        wchar_t text[16] = {};
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, text, 15, COORD{0, row}, &read);
        return std::wstring(text, read);
    };
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    // The row is taken before writing, so the UTF-8 line lands on it and the ANSI line on the
    // next.
    const SHORT row = info.dwCursorPosition.Y;
    calvaro::cli::write_text(console, "|Caf\xC3\xA9|\n", calvaro::cli::TextForm::Utf8);
    calvaro::cli::write_text(console, "Caf\xE9.dat\n", calvaro::cli::TextForm::Ansi);
    // The bars around the word show that nothing was added or lost around the two-byte letter.
    EXPECT_EQ(row_text(row).substr(0, 6), L"|Caf\u00E9|");
    // The message's bytes are the ANSI code page's: on a Western system, Windows-1252.
    EXPECT_TRUE(GetACP() != 1252 || row_text(static_cast<SHORT>(row + 1)).substr(0, 8) == L"Caf\u00E9.dat");
    // Closed in the reverse order of opening, and the console is freed last.
    std::fclose(console);
    CloseHandle(screen);
    FreeConsole();
}
