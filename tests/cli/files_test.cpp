// calvaro-cli and the files it is given: list files that may not be written, or
// that stand in a folder that may not be written, hard links and owners, and
// histories that come through a pipe.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/ordinary_user.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

namespace fs = std::filesystem;

const std::string kHistory = CALVARO_EXAMPLES "/history.dat";
const std::string kList = CALVARO_EXAMPLES "/list.lcd";

struct stat file_status(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// A run with --force on the example history into "folder/list.lcd", where the
// test's folder holds the folder that prepare has made.
struct ListFileCase {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    bool as_ordinary_user;
    ExitStatus status;
    std::string message;  // what standard error says; "@" stands for the list's path
    std::function<void(const fs::path& folder, ino_t old_inode)> check;
};

TEST(CliFiles, ListFilesThatCannotBeReplacedAreRefusedOrWrittenInPlace)
{
    const auto list_of = [](const fs::path& folder) { return (folder / "list.lcd").string(); };
    const auto own_folder_with_list = [&](const fs::path& folder, fs::perms mode) {
        give_to_ordinary_user(folder);
        write_file(list_of(folder), "old list\r\n");
        give_to_ordinary_user(list_of(folder));
        fs::permissions(list_of(folder), mode);
    };
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms read_write = read_only | fs::perms::owner_write;
    // The folder's owner is root, or the user with write permission taken away.
    const auto locked = [](const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    const std::vector<ListFileCase> cases = {
        {"a read-only list", [&](const fs::path& folder) { own_folder_with_list(folder, read_only); }, true,
         ExitStatus::FileError, "calvaro-cli: Cannot write the list file \"@\": Permission denied\n",
         [&](const fs::path& folder, ino_t) {
             EXPECT_EQ(read_file(list_of(folder)), "old list\r\n");
             EXPECT_EQ(names_in(folder), std::set<std::string>{"list.lcd"});
         }},
        {"a writable list in a folder the user may not write",
         [&](const fs::path& folder) {
             own_folder_with_list(folder, read_write);
             locked(folder);
         },
         true, ExitStatus::Done, "Processing finished!",
         [&](const fs::path& folder, ino_t old_inode) {
             EXPECT_EQ(read_file(list_of(folder)), read_file(kList));
             EXPECT_EQ(file_status(list_of(folder)).st_ino, old_inode);  // written in place
             EXPECT_EQ(names_in(folder), std::set<std::string>{"list.lcd"});
         }},
        {"a new list in a folder the user may not write",
         [&](const fs::path& folder) {
             give_to_ordinary_user(folder);
             locked(folder);
         },
         true, ExitStatus::FileError, "calvaro-cli: Cannot create the list file \"@\": Permission denied\n",
         [&](const fs::path& folder, ino_t) { EXPECT_TRUE(fs::is_empty(folder)); }},
        {"a list with two hard links",
         [&](const fs::path& folder) {
             write_file(list_of(folder), "old list\r\n");
             fs::create_hard_link(list_of(folder), folder / "other.lcd");
         },
         false, ExitStatus::Done, "Processing finished!",
         [&](const fs::path& folder, ino_t old_inode) {
             EXPECT_EQ(read_file(list_of(folder)), read_file(kList));
             EXPECT_EQ(read_file(folder / "other.lcd"), read_file(kList));
             EXPECT_EQ(file_status(list_of(folder)).st_ino, old_inode);
             EXPECT_EQ(names_in(folder), (std::set<std::string>{"list.lcd", "other.lcd"}));
         }},
    };
    for (const ListFileCase& c : cases) {
        TempDir dir;
        const fs::path folder = dir.path() / "folder";
        fs::create_directory(folder);
        c.prepare(folder);
        const ino_t old_inode = fs::exists(list_of(folder)) ? file_status(list_of(folder)).st_ino : 0;
        // The history beside the folder, where the ordinary user may read it
        // (a checkout under root's home is closed to that user).
        const fs::path history = dir.path() / "history.dat";
        fs::copy_file(kHistory, history);
        give_to_ordinary_user(history);

        const CliOutcome run =
            CliProcess({"--force", history.string(), list_of(folder)}, CliStart{"", c.as_ordinary_user}).wait();
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        if (run.status == kNoOrdinaryUserStatus)
            GTEST_SKIP() << "the system does not let the tests run a program as the user nobody";
        EXPECT_EQ(run.status, code(c.status)) << c.name << ": " << run.err;
        std::string message = c.message;
        if (const auto at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, list_of(folder));
        EXPECT_NE(run.err.find(message), std::string::npos) << c.name << ": " << run.err;
        c.check(folder, old_inode);
    }
}

TEST(CliFiles, AReplacedListKeepsItsOwnerGroupAndPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string list = dir.file("list.lcd");
    write_file(list, "old list\r\n");
    give_to_ordinary_user(list);
    fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ino_t old_inode = file_status(list).st_ino;

    const CliOutcome run = run_cli({"--force", kHistory, list});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(read_file(list), read_file(kList));
    const struct stat info = file_status(list);
    EXPECT_NE(info.st_ino, old_inode);  // replaced, not written in place
    EXPECT_EQ(info.st_uid, ordinary_user().uid);
    EXPECT_EQ(info.st_gid, ordinary_user().gid);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Writes history into the pipe at path once the program has opened it for
// reading, and closes it (the end of the history) unless keep_open is set.
class PipeWriter {
public:
    explicit PipeWriter(const std::string& path)
    {
        // A pipe opens for writing only once a reader has it open.
        for (int tries = 0; fd_ < 0 && tries < 3000; ++tries) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0)
                ::usleep(10'000);
        }
        EXPECT_GE(fd_, 0) << "nothing opened the pipe " << path;
        if (fd_ >= 0)
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    ~PipeWriter() { close(); }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    void write(const std::string& bytes)
    {
        for (std::size_t at = 0; fd_ >= 0 && at < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
            ASSERT_GT(n, 0);
            at += static_cast<std::size_t>(n);
        }
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

TEST(CliFiles, TheHistoryComesFromStandardInputAPipeOrADevice)
{
    TempDir dir;
    const std::string list = dir.file("list.lcd");

    const CliOutcome from_input = run_cli({"-", list}, read_file(kHistory));
    EXPECT_EQ(from_input.status, code(ExitStatus::Done)) << from_input.err;
    EXPECT_EQ(read_file(list), read_file(kList));

    const CliOutcome both_streams = run_cli({"-", "-"}, read_file(kHistory));
    EXPECT_EQ(both_streams.status, code(ExitStatus::Done)) << both_streams.err;
    EXPECT_EQ(both_streams.out, read_file(kList));

    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir.file("link-to-fifo"));
    for (const std::string& pipe : {dir.file("fifo"), dir.file("link-to-fifo")}) {
        CliProcess run({"--force", pipe, list});
        PipeWriter writer(dir.file("fifo"));
        writer.write(read_file(kHistory));
        writer.close();
        const CliOutcome outcome = run.wait();
        EXPECT_EQ(outcome.status, code(ExitStatus::Done)) << pipe << ": " << outcome.err;
        EXPECT_EQ(read_file(list), read_file(kList)) << pipe;
    }

    // A device with nothing in it: a list with no entries.
    const CliOutcome from_device = run_cli({"/dev/null", "-"});
    EXPECT_EQ(from_device.status, code(ExitStatus::Done)) << from_device.err;
    EXPECT_EQ(from_device.out, "\\c,\r\ndefault,*\r\n*\\r\\nNo info available\r\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"fifo", "link-to-fifo", "list.lcd"}));
}

TEST(CliFiles, AHistoryPathThatCannotBeReadAsAStreamIsRefused)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    fs::create_symlink("folder", dir.file("link-to-folder"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    dir.file("socket").copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> paths = {dir.file("folder"), dir.file("link-to-folder"), dir.file("socket")};
    if (::mknod(dir.file("block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0)
        paths.push_back(dir.file("block"));

    for (const std::string& path : paths) {
        const CliOutcome run = run_cli({path, dir.file("list.lcd")});
        EXPECT_EQ(run.status, code(ExitStatus::NotDone)) << path;
        EXPECT_EQ(run.err, "calvaro-cli: The history file \"" + path + "\" is not a regular file.\n");
    }
    const CliOutcome nothing = run_cli({dir.file("nothing"), dir.file("list.lcd")});
    EXPECT_EQ(nothing.status, code(ExitStatus::NotDone));
    EXPECT_EQ(nothing.err, "calvaro-cli: The history.dat file does not exist!\n");
    ::close(socket);
    EXPECT_FALSE(fs::exists(dir.file("list.lcd")));
}

// Stopped while it waits for more of the history, by any of the stop signals
// sent from elsewhere (a Ctrl-\ at the terminal is a SIGQUIT to the program):
// the temporary file goes, the earlier list stays, and the program ends by
// the signal (status 128 + signal in a shell: 143 for SIGTERM).
TEST(CliFiles, AStoppedRunLeavesTheEarlierListAndNoTemporaryFile)
{
    const std::string history = read_file(kHistory);
    for (const int signal : kStopSignals) {
        TempDir dir;
        ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
        write_file(dir.file("list.lcd"), "old list\r\n");

        CliProcess run({"--force", dir.file("fifo"), dir.file("list.lcd")});
        PipeWriter writer(dir.file("fifo"));
        writer.write(history.substr(0, history.size() / 2));
        // Under way once its temporary file stands beside the list.
        bool under_way = false;
        for (int tries = 0; !under_way && tries < 3000; ++tries) {
            under_way = names_in(dir.path()).size() > 2;
            if (!under_way)
                ::usleep(10'000);
        }
        ASSERT_TRUE(under_way) << "no temporary file appeared";
        ::kill(run.pid(), signal);
        const CliOutcome outcome = run.wait();

        EXPECT_EQ(outcome.signal, signal) << outcome.status << " " << outcome.err;
        EXPECT_EQ(read_file(dir.file("list.lcd")), "old list\r\n") << signal;
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"fifo", "list.lcd"})) << signal;
    }
}

// A list that would outgrow the file size limit (ulimit -f): the write past
// the limit raises SIGXFSZ, which ends the program as it always did, now with
// its temporary file removed and the earlier list as it was.
TEST(CliFiles, AListPastTheFileSizeLimitLeavesTheEarlierListAndNoTemporaryFile)
{
    TempDir dir;
    write_file(dir.file("history.dat"), read_file(kHistory));
    write_file(dir.file("list.lcd"), "old list\r\n");
    ASSERT_GT(fs::file_size(kList), 512u);
    CliStart start;
    start.file_size_limit = 512;
    const CliOutcome outcome = CliProcess({"--force", dir.file("history.dat"), dir.file("list.lcd")}, start).wait();
    EXPECT_EQ(outcome.signal, SIGXFSZ) << outcome.status << " " << outcome.err;
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list\r\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"history.dat", "list.lcd"}));
}

}  // namespace
}  // namespace calvaro::test
