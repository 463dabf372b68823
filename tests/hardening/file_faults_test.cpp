// File faults while the list file is written: each ends the run with a
// FileError that names the file and the reason, keeps the earlier list file as
// it was and leaves no temporary file behind. Faults are made without file
// permissions, which stop nothing when the tests run as root.

#include "support/conversion_fixture.hpp"
#include "support/ordinary_user.hpp"

#include "base/files.hpp"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using calvaro::FileError;
using calvaro::RunOutcome;
using calvaro::test::ConversionTest;
using calvaro::test::read_file;
using calvaro::test::write_file;

namespace {

// Enough records for a list file of about 300 KB.
std::string many_records()
{
    std::string history;
    for (int i = 0; i < 5000; ++i)
        history += "$info=game" + std::to_string(i) + ",clone" + std::to_string(i) + ",\n$bio\n\nGame number " +
                   std::to_string(i) + " (c) 1990 Maker.\n\nSome text.\n$end\n";
    return history;
}

void expect_names_file_and_reason(const std::string& message, const std::string& path, const std::string& reason)
{
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
}

}  // namespace

class FileFaults : public ConversionTest {};

TEST_F(FileFaults, AListFileThatCannotBeWrittenEndsTheRunWithAFileError)
{
    write_file(dir_.file("history.dat"), many_records());
    fs::create_directory(dir_.file("folder"));
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {dir_.file("missing/list.lcd"), std::strerror(ENOENT)},
        {dir_.file("folder"), std::strerror(EISDIR)},
        {"/dev/full", std::strerror(ENOSPC)},  // a device that is always full
    };
    for (const auto& c : cases) {
        host_.settings_.LCDPath = c.path;
        expect_file_error(c.path, c.reason);
    }
    EXPECT_FALSE(fs::exists(dir_.file("missing")));
    EXPECT_TRUE(fs::is_empty(dir_.file("folder")));
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"folder", "history.dat"}));
}

// The disk fills up part-way: the file size limit of a child process is set
// below the list file's size, with the signal for it ignored, so that a write
// fails with "File too large".
TEST_F(FileFaults, ADiskThatFillsUpPartWayKeepsTheEarlierListFile)
{
    write_file(dir_.file("history.dat"), many_records());
    const std::string earlier(20 * 1024, 'e');
    write_file(dir_.file("list.lcd"), earlier);

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(report[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int code = 3;
        std::string message = "the run completed";
        try {
            host_.run();
        } catch (const FileError& e) {
            code = 0;
            message = e.what();
        } catch (const std::exception& e) {
            code = 4;
            message = std::string("another error: ") + e.what();
        }
        [[maybe_unused]] const auto written = ::write(report[1], message.data(), message.size());
        ::_exit(code);
    }
    ::close(report[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << message;

    expect_names_file_and_reason(message, dir_.file("list.lcd"), std::strerror(EFBIG));
    EXPECT_EQ(read_file(dir_.file("list.lcd")), earlier);
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.dat", "list.lcd"}));

    // With room again, the same run completes.
    EXPECT_EQ(host_.run(), RunOutcome::Done);
    EXPECT_EQ(host_.progress_count_, "5000 records created");
}

// The temporary file beside the list file takes a longer name than the list
// file's; a list file whose name is as long as the system allows is replaced all
// the same.
TEST_F(FileFaults, AListFileWithTheLongestNameIsReplaced)
{
    const std::string name(255, 'n');
    host_.settings_.LCDPath = dir_.file(name);
    write_file(host_.settings_.LCDPath, "earlier list");
    EXPECT_EQ(convert("$info=game,\n$bio\nGame\n"),
              "\\c,\r\nGAME,Game\r\n\\r\\nNo mfg/vendor info\r\ndefault,*\r\n*\\r\\nNo info available\r\n");
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.dat", name}));
}

// A list file written in place: in a folder that the ordinary user may not
// write (with a list file they may write), or with two hard links. A history
// that fails part-way (a .gz cut short, a zip member with a bad CRC), found
// after many entries were written, leaves every name of the list with its
// bytes; a good history puts the new list in place under every name.
TEST_F(FileFaults, AListWrittenInPlaceKeepsItsBytesWhenTheHistoryFailsPartWay)
{
    const std::string expected = convert(many_records());
    const fs::path histories = dir_.path() / "histories";
    fs::create_directory(histories);
    const auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
    ASSERT_EQ(
        std::system(("gzip -c " + quoted(dir_.file("history.dat")) + " > " + quoted(histories / "good.gz")).c_str()),
        0);
    const std::string gzipped = read_file(histories / "good.gz");
    write_file(histories / "cut.gz", gzipped.substr(0, gzipped.size() / 2));
    ASSERT_EQ(
        std::system(("zip -q -0 -j " + quoted(histories / "crc.zip") + " " + quoted(dir_.file("history.dat"))).c_str()),
        0);
    // A byte of the member's data, far into it, changed; its CRC stays as it was.
    std::string zipped = read_file(histories / "crc.zip");
    const std::size_t late = zipped.find("Game number 4000");
    ASSERT_NE(late, std::string::npos);
    zipped[late] = 'K';
    write_file(histories / "crc.zip", zipped);
    calvaro::test::give_to_ordinary_user(histories / "good.gz");

    const std::string earlier = "earlier list\r\n";
    struct Place {
        const char* name;
        bool hard_links;  // else: in a folder the ordinary user may not write
    };
    int made = 0;
    for (const Place place : {Place{"an unwritable folder", false}, Place{"two hard links", true}}) {
        for (const char* history : {"cut.gz", "crc.zip", "good.gz"}) {
            SCOPED_TRACE(std::string(place.name) + ", " + history);
            const fs::path folder = dir_.path() / ("lists" + std::to_string(made++));
            fs::create_directory(folder);
            const fs::path list = folder / "list.lcd";
            write_file(list, earlier);
            calvaro::test::give_to_ordinary_user(list);
            calvaro::test::give_to_ordinary_user(folder);
            if (place.hard_links)
                fs::create_hard_link(list, folder / "other.lcd");
            else
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            host_.settings_.HistPath = (histories / history).string();
            host_.settings_.LCDPath = list.string();
            const std::string report = calvaro::test::as_ordinary_user([&] {
                try {
                    return std::string(host_.run() == RunOutcome::Done ? "done" : "not done");
                } catch (const FileError& e) {
                    return std::string("file error: ") + e.what() + " | " + host_.progress_count_;
                }
            });
            std::error_code ec;
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
            if (report == calvaro::test::kNoOrdinaryUser)
                GTEST_SKIP() << report;

            const bool good = std::string(history) == "good.gz";
            if (good) {
                EXPECT_EQ(report, "done");
            } else {
                // Found part-way: after entries were written.
                EXPECT_EQ(report.rfind("file error: Cannot read the history file \"" + host_.settings_.HistPath, 0), 0u)
                    << report;
                EXPECT_EQ(report.find(" | 0 records created"), std::string::npos) << report;
            }
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder))
                names.insert(entry.path().filename().string());
            const std::set<std::string> list_names = {"list.lcd", "other.lcd"};
            EXPECT_EQ(names.size(), place.hard_links ? 2u : 1u);
            for (const std::string& name : names) {
                EXPECT_TRUE(list_names.contains(name)) << name;
                EXPECT_TRUE(read_file(folder / name) == (good ? expected : earlier)) << name;
            }
        }
    }
}
