// History and list paths that name something other than a regular file: a
// folder, a device, a pipe or a socket.

#include "support/conversion_fixture.hpp"

#include "base/files.hpp"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using calvaro::RunOutcome;
using calvaro::test::ConversionTest;
using calvaro::test::read_file;
using calvaro::test::write_file;

namespace {

// One record; the tests below expect it to give "1 records created", and take the list they expect
// from convert() of this same text.
const std::string kHistory = "$info=moonrace,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n";

// Mode 0600 limits the FIFO to its owner. An ASSERT inside a void helper returns only from the
// helper, so the calling test goes on after a failed mkfifo.
void make_fifo(const std::string& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// A listening socket at path; closed at the end of the test, the name stays.
class SocketFile {
public:
    // The path is cut to fit sun_path, and one byte is always left for the zero that
    // value-initialising the address put there. bound_ is true only when socket, bind and listen
    // all succeed; binding is what makes the socket file appear at path.
    explicit SocketFile(const std::string& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 1) == 0;
    }
    ~SocketFile()
    {
        // fd_ stays -1 when socket() failed, so nothing is closed then.
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

// Reads everything written into a pipe, from another thread.
class PipeReader {
public:
    // path_ is declared before bytes_, so it is already set when the lambda copies it. The
    // thread's open for reading blocks until some writer opens the FIFO.
    explicit PipeReader(std::string path)
        : path_(std::move(path)), bytes_(std::async(std::launch::async, [p = path_] {
              std::string bytes;
              const int fd = ::open(p.c_str(), O_RDONLY);
              if (fd < 0)
                  return bytes;
              char buffer[4096];
              // read returns 0 once every writer has closed its end, which ends the loop with
              // everything written.
              for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                  bytes.append(buffer, static_cast<std::size_t>(n));
              ::close(fd);
              return bytes;
          }))
    {}

    // Without this, the future's destructor could wait forever on a thread still blocked in open
    // with no writer coming; bytes() lets that thread go first.
    ~PipeReader()
    {
        if (bytes_.valid())
            bytes();
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // What was written; a reader still waiting for a writer is let go.
    std::string bytes()
    {
        // Every 20 ms the write end is opened and closed at once. A reader blocked in open is
        // released and then sees end of file. With no reader, O_NONBLOCK makes this open fail at
        // once instead of blocking.
        while (bytes_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        // get() may be called once; after it valid() is false, so the destructor does not call
        // bytes() again.
        return bytes_.get();
    }

private:
    std::string path_;
    std::future<std::string> bytes_;
};

}  // namespace

class NonRegularFiles : public ConversionTest {};

// The window's rule: only a regular file counts as a history file.
TEST_F(NonRegularFiles, AHistoryPathThatNamesNoRegularFileCountsAsNoFile)
{
    write_file(dir_.file("list.lcd"), "earlier list");
    fs::create_directory(dir_.file("folder"));
    make_fifo(dir_.file("fifo"));
    SocketFile socket(dir_.file("socket"));
    ASSERT_TRUE(socket.bound());
    // Each kind is tried directly and through a link. The link to /dev/zero would give endless
    // bytes if it were ever read.
    fs::create_symlink("/dev/zero", dir_.file("link-to-zero"));
    fs::create_symlink("fifo", dir_.file("link-to-fifo"));
    fs::create_symlink("folder", dir_.file("link-to-folder"));
    fs::create_symlink("nowhere", dir_.file("dangling-link"));

    for (const std::string& path : {dir_.file("folder"), std::string("/dev/zero"), dir_.file("fifo"),
                                    dir_.file("socket"), dir_.file("link-to-zero"), dir_.file("link-to-fifo"),
                                    dir_.file("link-to-folder"), dir_.file("dangling-link")}) {
        // Cleared on each pass, so the expected vector compares only this path's messages.
        host_.events_.clear();
        host_.settings_.HistPath = path;
        EXPECT_EQ(host_.run(), RunOutcome::Refused) << path;
        // Each of these gets the same message as a path that does not exist.
        EXPECT_EQ(host_.events_, std::vector<std::string>{"error: The history.dat file does not exist!"}) << path;
    }
    EXPECT_EQ(read_file(dir_.file("list.lcd")), "earlier list");
    // Refused before any conversion starts, so no progress is shown and the earlier list stays
    // untouched.
    EXPECT_FALSE(host_.progress_shown_);
}

// Where streams are allowed (calvaro-cli), a pipe or a character device is read
// to its end, and anything else that is not a regular file is refused as such.
TEST_F(NonRegularFiles, WithStreamsAllowedAPipeOrADeviceIsReadAndTheRestRefused)
{
    // After convert, list.lcd holds expected, which the /dev/null run further down must leave as
    // it is.
    const std::string expected = convert(kHistory);
    fs::remove(dir_.file("history.dat"));
    fs::create_directory(dir_.file("folder"));
    make_fifo(dir_.file("fifo"));
    SocketFile socket(dir_.file("socket"));
    ASSERT_TRUE(socket.bound());
    fs::create_symlink("folder", dir_.file("link-to-folder"));
    calvaro::RunOptions options;
    options.history_streams = true;

    // These are named as not regular files, unlike a missing path, which keeps the no-file
    // message.
    for (const std::string& path : {dir_.file("folder"), dir_.file("socket"), dir_.file("link-to-folder")}) {
        host_.events_.clear();
        host_.settings_.HistPath = path;
        EXPECT_EQ(host_.run(options), RunOutcome::Refused) << path;
        EXPECT_EQ(host_.events_,
                  std::vector<std::string>{"error: The history file \"" + path + "\" is not a regular file."});
    }
    host_.settings_.HistPath = dir_.file("nothing");
    EXPECT_EQ(host_.run(options), RunOutcome::Refused);
    EXPECT_EQ(host_.events_.back(), "error: The history.dat file does not exist!");

    // A device that gives no entry keeps the earlier list.
    host_.settings_.HistPath = "/dev/null";
    // No records come from /dev/null, so the run keeps the earlier list instead of writing an
    // empty one.
    EXPECT_EQ(host_.run(options), RunOutcome::Kept);
    EXPECT_EQ(host_.progress_count_, "0 records created");
    EXPECT_EQ(read_file(dir_.file("list.lcd")), expected);

    // Removed, so the list compared after the FIFO run can only have come from that run.
    fs::remove(dir_.file("list.lcd"));
    host_.settings_.HistPath = dir_.file("fifo");
    // The writer's open blocks until the run opens the read end. Closing after the write gives the
    // run its end of file.
    auto writer = std::async(std::launch::async, [path = dir_.file("fifo")] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        const bool written = fd >= 0 && ::write(fd, kHistory.data(), kHistory.size()) == ssize_t(kHistory.size());
        if (fd >= 0)
            ::close(fd);
        return written;
    });
    EXPECT_EQ(host_.run(options), RunOutcome::Done);
    EXPECT_TRUE(writer.get());
    EXPECT_EQ(read_file(dir_.file("list.lcd")), expected);
}

TEST_F(NonRegularFiles, AListPathThatNamesADeviceIsWrittenStraightIn)
{
    // A null device of the test's own where the system lets us make one, so that
    // a fault here can never replace the system's /dev/null.
    std::string device = dir_.file("null-device");
    // Making a device usually needs privileges; when mknod fails, the test falls back to the
    // system's /dev/null.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = "/dev/null";
    fs::create_symlink(device, dir_.file("link-to-device"));
    write_file(dir_.file("history.dat"), kHistory);

    for (const std::string& path : {device, dir_.file("link-to-device")}) {
        host_.events_.clear();
        host_.settings_.LCDPath = path;
        EXPECT_EQ(host_.run(), RunOutcome::Done) << path;
        // The path is still a character device: the run wrote into it and did not replace it with
        // a regular file.
        EXPECT_TRUE(fs::is_character_file(device)) << path;
        EXPECT_TRUE(host_.events_starting("question:").empty()) << path;
        EXPECT_EQ(host_.progress_count_, "1 records created");
    }
    EXPECT_TRUE(fs::is_symlink(dir_.file("link-to-device")));
    std::set<std::string> expected{"history.dat", "link-to-device"};
    if (device != "/dev/null")
        expected.insert("null-device");
    // No temporary or backup file is left beside the device or the link.
    EXPECT_EQ(folder_contents(), expected);
}

TEST_F(NonRegularFiles, AListPathThatNamesAPipeIsWrittenStraightIn)
{
    const std::string expected = convert(kHistory);
    fs::remove(dir_.file("list.lcd"));
    make_fifo(dir_.file("fifo"));
    fs::create_symlink("fifo", dir_.file("link-to-fifo"));

    for (const std::string& path : {dir_.file("fifo"), dir_.file("link-to-fifo")}) {
        host_.events_.clear();
        host_.settings_.LCDPath = path;
        // A fresh reader on each pass holds the read end open, so the run's open for writing does
        // not wait forever.
        PipeReader reader(dir_.file("fifo"));
        EXPECT_EQ(host_.run(), RunOutcome::Done) << path;
        // bytes() returns once the run closes its write end.
        EXPECT_EQ(reader.bytes(), expected) << path;
        EXPECT_TRUE(host_.events_starting("question:").empty()) << path;
        EXPECT_TRUE(fs::is_fifo(dir_.file("fifo"))) << path;
    }
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"fifo", "history.dat", "link-to-fifo"}));
}

TEST_F(NonRegularFiles, AListPathThatNamesASocketFailsWithAFileError)
{
    write_file(dir_.file("history.dat"), kHistory);
    SocketFile socket(dir_.file("socket"));
    ASSERT_TRUE(socket.bound());
    host_.settings_.LCDPath = dir_.file("socket");
    // Opening a socket path for writing fails with ENXIO, and the error names the socket's path.
    expect_file_error(dir_.file("socket"), std::strerror(ENXIO));
    EXPECT_TRUE(fs::is_socket(dir_.file("socket")));
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.dat", "socket"}));
}

TEST_F(NonRegularFiles, AHistoryFileSwappedForAPipeAfterTheCheckIsRefusedWithoutWaiting)
{
    // The run checks the path before it opens it; opening is the last guard.
    make_fifo(dir_.file("fifo"));
    // The open runs in another thread, so that an open blocking on a FIFO without a writer shows
    // up as the 20-second timeout instead of hanging the test.
    auto opened = std::async(std::launch::async, [&] {
        try {
            calvaro::InputFile input(dir_.file("fifo"));
            return std::string("opened");
        } catch (const calvaro::FileError& e) {
            return std::string(e.what());
        }
    });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the open waits for a writer";
    const std::string message = opened.get();
    EXPECT_NE(message.find("\"" + dir_.file("fifo") + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

TEST_F(NonRegularFiles, AListPathThatIsALoopOfLinksFailsAndStaysALink)
{
    write_file(dir_.file("history.dat"), kHistory);
    // The two links point at each other, so resolving either fails with ELOOP. a.lcd must stay a
    // link and not be replaced by a regular file.
    fs::create_symlink("b.lcd", dir_.file("a.lcd"));
    fs::create_symlink("a.lcd", dir_.file("b.lcd"));
    host_.settings_.LCDPath = dir_.file("a.lcd");
    expect_file_error(dir_.file("a.lcd"), std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir_.file("a.lcd")));
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"a.lcd", "b.lcd", "history.dat"}));
}
