/*
 * Opens the run's two files and writes the list file. InputFile opens the history file (on POSIX,
 * only a regular file) and reads it in blocks. OutputFile follows the list path's links and writes
 * a device or pipe directly; any other target gets a new, exclusively created temporary file
 * beside it. commit flushes, syncs, closes and renames that temporary file over the target.
 * discard, also run by the destructor, closes the file and removes any temporary file left behind,
 * so an uncommitted run leaves the target as it was. Each failure throws FileError with the user's
 * path and the system's reason.
 */
#include "files.hpp"

#include "temporary_path.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace calvaro {

namespace {

std::string in_quotes(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// After 40 links have been followed, meeting one more throws too_many_symbolic_link_levels, which
// is how a looping chain ends.
constexpr int kMaxLinkHops = 40;

// Follows a chain of links to the path finally named, also when the link at its
// end points nowhere yet. A chain that loops fails.
fs::path resolve_links(fs::path path)
{
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec || hops == kMaxLinkHops)
            throw std::system_error(ec ? ec : std::make_error_code(std::errc::too_many_symbolic_link_levels));
        // A relative target is taken from the folder of the link that holds it.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool is_stream_like(fs::file_type type)
{
    return type == fs::file_type::character || type == fs::file_type::block || type == fs::file_type::fifo ||
           type == fs::file_type::socket;
}

}  // namespace

bool is_existing_file(const std::string& path)
{
    std::error_code ec;
    // An empty path is refused before the filesystem is asked. A status error yields a status that
    // is not a regular file, so the answer is false.
    return !path.empty() && fs::is_regular_file(fs::status(path, ec));
}

InputFile::InputFile(const std::string& path) : path_(path)
{
    const auto fail = [&path](const std::string& why) {
        throw FileError("Cannot open the history file " + in_quotes(path) + ": " + why);
    };
#ifdef _WIN32
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        fail(reason(errno));
#else
    // Opened without waiting, and taken only when it is a regular file: a pipe
    // put in the file's place after the run checked it must not hold the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(reason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fail("it is not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    errno = 0;
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        fail(reason(error));
    }
#endif
}

InputFile::~InputFile()
{
    if (file_)
        std::fclose(file_);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, size, file_);
    // A read is an error only when nothing came and the stream's error flag is set; zero bytes
    // without the flag is the end of the file.
    if (n == 0 && std::ferror(file_))
        throw FileError("Cannot read the history file " + in_quotes(path_) + ": " + reason(errno));
    return n;
}

void InputFile::close()
{
    // file_ is cleared before fclose, so the destructor cannot close the stream a second time,
    // even when this fclose fails and throws.
    std::FILE* file = file_;
    file_ = nullptr;
    if (file && std::fclose(file) != 0)
        throw FileError("Cannot close the history file " + in_quotes(path_) + ": " + reason(errno));
}

OutputFile::OutputFile(const std::string& path, const std::string& history_path) : path_(path)
{
    std::error_code ec;
    // The history file is compared only when the list path exists. An error reported through ec
    // leaves the check false, and preparation goes on.
    if (fs::exists(path, ec) && fs::equivalent(path, history_path, ec))
        throw FileError("Cannot write the list file " + in_quotes(path) + ": it is the history file itself");

    fs::path target;
    try {
        target = resolve_links(path);
    } catch (const std::system_error& e) {
        fail("Cannot write the list file", e.code().value());
    }
    target_ = target.string();
    // A target that does not exist yet gives a status that is neither a folder nor stream-like, so
    // it takes the temporary-file route below.
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status))
        fail("Cannot write the list file", EISDIR);

    if (is_stream_like(status.type())) {
        errno = 0;
        file_ = std::fopen(target_.c_str(), "wb");
        if (!file_)
            fail("Cannot open the list file", errno);
        use_large_buffer();
        return;
    }

    // Each attempt asks for a path beside the target and opens it with "x", which fails with
    // EEXIST when the name is taken. It gives up after 101 tries, or at once on any other error.
    for (unsigned attempt = 0; !file_; ++attempt) {
        temp_ = temporary_path_beside(target).string();
        errno = 0;
        file_ = std::fopen(temp_.c_str(), "wbx");
        if (!file_ && (errno != EEXIST || attempt >= 100)) {
            const int error = errno;
            // temp_ is cleared before failing, so discard never removes a file that this open did
            // not create.
            temp_.clear();
            fail("Cannot create the list file", error);
        }
    }
    // replaces_ is set only when a regular file stands at the target; commit syncs before the
    // rename only in that case.
    replaces_ = fs::is_regular_file(status);
    if (replaces_)
        fs::permissions(temp_, status.permissions(), ec);  // the new file keeps the old one's permissions
    use_large_buffer();
}

void OutputFile::use_large_buffer()
{
    buffer_ = std::make_unique<char[]>(kBufferSize);
    // The buffer lives in buffer_ as long as the object, because the stream keeps using it until
    // it is closed.
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

// A handed-in stream has no temporary file and is never closed here: discard leaves it open, and
// commit only flushes it.
OutputFile::OutputFile(std::FILE* stream, std::string name)
    : path_(std::move(name)), target_(path_), file_(stream), owns_(false)
{}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::fail(const char* what, int error) const
{
    throw FileError(std::string(what) + " " + in_quotes(path_) + ": " + reason(error));
}

void OutputFile::discard() noexcept
{
    if (file_ && owns_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
        std::error_code ec;
        // Errors while removing the temporary file are ignored, because discard runs from the
        // destructor and is noexcept.
        fs::remove(temp_, ec);
        temp_.clear();
    }
}

void OutputFile::write(std::string_view bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail("Cannot write the list file", errno);
}

void OutputFile::commit()
{
    errno = 0;
    if (std::fflush(file_) != 0)
        fail("Cannot write the list file", errno);
#ifndef _WIN32
    // Before the new list takes the old one's place, make sure it is on the disk,
    // so that a crash cannot leave an empty file where the old list stood.
    if (replaces_ && ::fsync(fileno(file_)) != 0)
        fail("Cannot write the list file", errno);
#endif
    // The stream is closed before the rename, so a failing close stops the run before the old list
    // is replaced.
    if (owns_) {
        std::FILE* file = file_;
        file_ = nullptr;
        errno = 0;
        if (std::fclose(file) != 0)
            fail("Cannot close the list file", errno);
    }
    if (!temp_.empty()) {
        std::error_code ec;
        // On failure temp_ stays set, so the destructor's discard removes the temporary file and
        // the old list remains.
        fs::rename(temp_, target_, ec);
        if (ec)
            fail("Cannot replace the list file", ec.value());
        temp_.clear();
    }
    // For a handed-in stream file_ is only forgotten here, not closed, so the destructor leaves it
    // open.
    file_ = nullptr;
}

}  // namespace calvaro
