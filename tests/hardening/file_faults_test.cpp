// File faults while the list file is written: each ends the run with a
// FileError that names the file and the reason, keeps the earlier list file as
// it was and leaves no temporary file behind. Faults are made without file
// permissions, which stop nothing when the tests run as root.

#include "support/conversion_fixture.hpp"

#include "base/files.hpp"

#include <csignal>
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
