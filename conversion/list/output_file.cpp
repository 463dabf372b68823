// The list file: written through a temporary file beside it, or in place.
// Preparing it on Windows is in output_file_windows.cpp.

#include "conversion/list/output_file.hpp"
#include "base/files.hpp"

#include "base/file_error.hpp"
#include "base/temporary_path.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "base/files_windows.hpp"

#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace calvaro {

#ifndef _WIN32
namespace {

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
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool is_stream_like(fs::file_type type)
{
    return type == fs::file_type::character || type == fs::file_type::block || type == fs::file_type::fifo ||
           type == fs::file_type::socket;
}

// 0 when the user may write the file at path, else the reason why not.
int write_permission_error(const std::string& path)
{
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

// The new file at fd takes the old file's owner and group where the system
// allows, then its permissions (a change of owner can clear some of them). The
// set-user and set-group bits go to no other owner or group than the old ones.
void take_owner_and_mode(int fd, const fs::path& old)
{
    struct stat info {};
    if (::stat(old.c_str(), &info) != 0)
        return;
    const bool owner_kept = ::fchown(fd, info.st_uid, info.st_gid) == 0;
    const bool group_kept = owner_kept || ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    mode_t mode = info.st_mode & 07777;
    if (!owner_kept)
        mode &= static_cast<mode_t>(~S_ISUID);
    if (!group_kept)
        mode &= static_cast<mode_t>(~S_ISGID);
    ::fchmod(fd, mode);
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& history_path) : path_(path)
{
    std::error_code ec;
    if (fs::exists(path, ec) && fs::equivalent(path, history_path, ec))
        throw FileError("Cannot write the list file " + in_quotes(path) + ": it is the history file itself");

    fs::path target;
    try {
        target = resolve_links(path);
    } catch (const std::system_error& e) {
        fail("Cannot write the list file", e.code().value());
    }
    target_ = target.string();
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status))
        fail("Cannot write the list file", EISDIR);
    if (is_stream_like(status.type())) {
        open_in_place("Cannot open the list file");
        return;
    }

    const bool exists = fs::is_regular_file(status);
    open_regular(exists, exists ? write_permission_error(target_) : 0, exists && fs::hard_link_count(target, ec) > 1);
    if (replaces_)
        take_owner_and_mode(fileno(file_), target);
}

bool OutputFile::create_temporary(bool replacing, int& error)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        drop_temporary_name();
        temp_ = temporary_path_beside(fs::path(target_)).string();
        // Named before it exists, so that a signal cannot come between its
        // making and the moment it can be removed.
        set_pending_temporary_file(temp_.c_str());
        errno = 0;
        // Readable by its owner alone until it takes the old file's permissions.
        const int fd =
            ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, replacing ? 0600 : 0666);
        if (fd >= 0 && !(file_ = ::fdopen(fd, "wb"))) {
            error = errno;
            ::close(fd);
            ::unlink(temp_.c_str());
            break;
        }
        if (file_)
            return true;
        error = errno;
        if (error != EEXIST)
            break;
    }
    drop_temporary_name();
    return false;
}
#endif

void OutputFile::open_regular(bool exists, int write_error, bool several_links)
{
    if (exists) {
        // A list file that the user may not write is not replaced behind their back.
        if (write_error != 0)
            fail("Cannot write the list file", write_error);
        // Every name of a file with several hard links must show the new list.
        if (several_links) {
            open_in_place("Cannot open the list file");
            return;
        }
    }
    int error = 0;
    if (!create_temporary(exists, error)) {
        // No temporary file beside it (in a folder the user may not write, say): a
        // list file that the user may write is written in place.
        if (!exists)
            fail("Cannot create the list file", error);
        open_in_place("Cannot open the list file");
        return;
    }
    replaces_ = exists;
    write_unbuffered();
}

void OutputFile::open_in_place(const char* what)
{
    errno = 0;
    file_ = std::fopen(target_.c_str(), "wb");
    if (!file_)
        fail(what, errno);
    write_unbuffered();
}

// The list writer hands over blocks of a few hundred kilobytes: each goes to the
// file in one write, without a copy through a stream buffer.
void OutputFile::write_unbuffered()
{
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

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

void OutputFile::drop_temporary_name() noexcept
{
    withdraw_pending_temporary_file(temp_.c_str());
    temp_.clear();
}

void OutputFile::discard() noexcept
{
    if (file_ && owns_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
        std::remove(temp_.c_str());
        drop_temporary_name();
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
        // Before the new list takes the old one's place, make sure it is on the disk,
        // so that a crash cannot leave an empty file where the old list stood.
#ifdef _WIN32
    if (replaces_ && ::_commit(::_fileno(file_)) != 0)
        fail("Cannot write the list file", errno);
#else
    if (replaces_ && ::fsync(fileno(file_)) != 0)
        fail("Cannot write the list file", errno);
#endif
    if (owns_) {
        std::FILE* file = file_;
        file_ = nullptr;
        errno = 0;
        if (std::fclose(file) != 0)
            fail("Cannot close the list file", errno);
    }
    if (!temp_.empty()) {
#ifdef _WIN32
        if (const int error = windows::replace_file(temp_, target_))
            fail("Cannot replace the list file", error);
#else
        std::error_code ec;
        fs::rename(temp_, target_, ec);
        if (ec)
            fail("Cannot replace the list file", ec.value());
#endif
        drop_temporary_name();
    }
    file_ = nullptr;
}

}  // namespace calvaro
