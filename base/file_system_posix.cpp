// The file operations on POSIX systems.

#include "base/file_system.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace calvaro::file_system {

// On POSIX systems a path is already bytes, so it passes through unchanged; path_bytes below turns
// it back the same way.
fs::path native_path(const std::string& bytes)
{
    return fs::path(bytes);
}

std::string path_bytes(const fs::path& path)
{
    return path.string();
}

std::string_view path_separators()
{
    return "/";
}

fs::path temporary_folder()
{
    std::error_code ec;
    // std::filesystem looks at TMPDIR and similar variables and fails when the folder it finds is
    // missing or is not a folder; on that failure /tmp is given instead.
    fs::path folder = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : folder;
}

FileKind kind_of(const fs::path& path)
{
    std::error_code ec;
    // fs::status follows links, and with an error code it reports not_found or none instead of
    // throwing, so a missing path or a dangling link maps to None; block devices, sockets and
    // unknown kinds fall to Special.
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular: return FileKind::Regular;
    case fs::file_type::fifo:
    case fs::file_type::character: return FileKind::Stream;
    case fs::file_type::directory: return FileKind::Folder;
    case fs::file_type::none:
    case fs::file_type::not_found: return FileKind::None;
    default: return FileKind::Special;
    }
}

std::optional<Identity> identity_of(const fs::path& path)
{
    struct stat info {};
    // stat, not lstat, so links are followed; any failure, not only a missing file, gives nothing.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                    static_cast<std::uint64_t>(info.st_nlink)};
}

int resolve_links(fs::path& path)
{
    constexpr int kMaxLinkHops = 40;
    std::error_code ec;
    // symlink_status does not follow the last link, so the loop stops at the first path that is
    // not a link, including one where nothing stands: for a -> b with no b, the path ends as b and
    // the result is 0.
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec)
            return ec.value();
        // A chain longer than this many hops is taken as a loop, since a real loop would never
        // end.
        if (hops == kMaxLinkHops)
            return ELOOP;
        // A relative target counts from the link's own folder, not the working folder: dir/a
        // pointing to ../b becomes dir/../b.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return 0;
}

Descriptor descriptor_of(std::FILE* stream)
{
    return ::fileno(stream);
}

int write_permission_error(const fs::path& path)
{
    // access checks the real user's rights, and a missing file gives ENOENT.
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

int open_for_reading(const fs::path& path, bool streams_allowed, Descriptor& fd)
{
    // Where only a regular file will do, it is opened without waiting: a pipe put
    // in the file's place after it was checked must not hold the program. A pipe
    // that is wanted is waited for, until something writes into it.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (streams_allowed ? 0 : O_NONBLOCK));
    if (fd < 0)
        return errno;
    struct stat info {};
    // fstat looks at what was actually opened, so a file swapped in after an earlier check is
    // still judged by its own kind.
    const bool taken =
        ::fstat(fd, &info) == 0 &&
        (S_ISREG(info.st_mode) || (streams_allowed && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))));
    // A refused file is closed and fd reset to -1, so the caller never holds a closed descriptor.
    if (!taken) {
        ::close(fd);
        fd = -1;
        return kNotARegularFile;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // O_NONBLOCK has just been cleared, so later reads of the file block as an ordinary open
    // would.
    return 0;
}

int create_new(const fs::path& path, bool private_file, Descriptor& fd)
{
    // O_CREAT with O_EXCL fails with EEXIST on anything standing there, a link included, instead
    // of opening it; both modes are narrowed further by the umask.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, private_file ? 0600 : 0666);
    return fd < 0 ? errno : 0;
}

int open_for_writing(const fs::path& path, Descriptor& fd)
{
    // O_TRUNC empties an existing file; the mode applies only when the file is created.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? errno : 0;
}

int read_some(Descriptor fd, char* buffer, std::size_t size, std::size_t& got)
{
    // Whatever a pipe holds is taken at once, so that a stream is handled as it
    // arrives rather than a buffer at a time.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        // A read interrupted by a signal before any byte arrived is retried; a short count is
        // returned as it is.
        if (errno != EINTR)
            return errno;
    }
}

int seek(Descriptor fd, std::int64_t offset, int whence, std::int64_t& at)
{
    const off_t place = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (place < 0)
        return errno;
    at = place;
    return 0;
}

int write_all(Descriptor fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than given, as into a pipe; the loop skips past what went and
        // writes the rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int sync(Descriptor fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int close(Descriptor fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

void take_owner_and_mode(Descriptor fd, const fs::path& old)
{
    struct stat info {};
    // When the old file cannot be read, the new one keeps the owner and mode it was created with.
    if (::stat(old.c_str(), &info) != 0)
        return;
    // The set-user and set-group bits go to no other owner or group than the
    // old ones; a change of owner can clear some bits, so the mode comes last.
    const bool owner_kept = ::fchown(fd, info.st_uid, info.st_gid) == 0;
    // Changing the owner needs privilege; failing that, only the group is tried, which the file's
    // owner may set to a group of their own.
    const bool group_kept = owner_kept || ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    // 07777 keeps the permission bits and the set-user, set-group and sticky bits, dropping the
    // file type.
    mode_t mode = info.st_mode & 07777;
    // An old mode 04755 whose owner could not be kept becomes 0755.
    if (!owner_kept)
        mode &= static_cast<mode_t>(~S_ISUID);
    if (!group_kept)
        mode &= static_cast<mode_t>(~S_ISGID);
    ::fchmod(fd, mode);
}

int replace(const fs::path& from, const fs::path& to)
{
    // rename swaps the target at once within one file system; across file systems it fails with
    // EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void sync_folder(const fs::path& folder)
{
    // An empty folder means the path had no folder part, so the working folder is synced; failures
    // here are ignored.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int remove(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

// unlink is async-signal-safe, unlike the std::filesystem calls.
void remove_from_signal_handler(const fs::path::value_type* path) noexcept
{
    ::unlink(path);
}

int folder_entries(const fs::path& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return errno;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call and read before closedir can change it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

}  // namespace calvaro::file_system
