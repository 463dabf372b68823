/*
 * Replaces a file by writing the new bytes to a newly created temporary file beside it, flushing
 * that file to the disk and renaming it over the target. Each system-specific helper has a POSIX
 * and a Windows version, and write_all and create_temporary build on them. replace_file runs the
 * steps in order: follow a link, check the target, create the temporary, copy the permissions,
 * write, flush and close, rename, then flush the folder. Once the temporary exists, any failure up
 * to and including the rename removes it and leaves the target as it was.
 */
#include "settings/atomic_file.hpp"

#include "base/temporary_path.hpp"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace calvaro {
namespace {

// Thin layer over the system's file descriptors.
#ifdef _WIN32
int create_new(const fs::path& path)
{
    int fd = -1;
    // _O_EXCL makes the open fail on a name that already exists, so an existing file is never
    // opened and overwritten.
    if (_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
        return -1;
    return fd;
}
long write_some(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size));
}
bool flush_and_close(int fd)
{
    // The close runs even when the commit fails, so the descriptor is released; either failure
    // gives false.
    const bool flushed = _commit(fd) == 0;
    return _close(fd) == 0 && flushed;
}
bool may_write(const fs::path&)
{
    return true;  // a read-only file makes the rename fail
}
void flush_folder(const fs::path&)
{}
#else
int create_new(const fs::path& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long write_some(int fd, const char* data, std::size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}
bool flush_and_close(int fd)
{
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}
// A rename would replace a file that the user has made read-only; refuse as a
// write in place would.
bool may_write(const fs::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}
// Makes the rename itself durable.
void flush_folder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

bool write_all(int fd, std::string_view bytes)
{
    // Each call writes at most 2^30 bytes, so the count fits the unsigned and long types that both
    // write_some versions use.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const long written = write_some(fd, bytes.data(), std::min(bytes.size(), kChunk));
        if (written < 0) {
            // A write interrupted by a signal is retried, and a short write drops only the bytes
            // written, so the loop goes on with the rest.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside the target, named after it; -1 when none can be made.
int create_temporary(const fs::path& target, fs::path& temporary)
{
    // Only a name clash (EEXIST) leads to a new name; any other error, or 16 clashes in a row,
    // gives -1.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporary_path_beside(target);
        const int fd = create_new(temporary);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

bool replace_file(const fs::path& file, std::string_view bytes)
{
    if (file.empty())
        return false;
    std::error_code error;
    fs::path target = file;
    // The link's final target is what gets replaced, so the link itself stays a link.
    if (fs::is_symlink(file, error)) {
        target = fs::weakly_canonical(file, error);
        if (error)
            return false;
    }
    const fs::file_status existing = fs::status(target, error);
    const bool exists = fs::exists(existing);
    if (exists && (!fs::is_regular_file(existing) || !may_write(target)))
        return false;

    fs::path temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    if (exists) {
        // The temporary takes the existing file's permissions before the rename, so the replaced
        // file keeps them.
        fs::permissions(temporary, existing.permissions(), fs::perm_options::replace, error);
        ok = !error;
    }
    ok = ok && write_all(fd, bytes);
    ok = flush_and_close(fd) && ok;
    if (ok) {
        fs::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        fs::remove(temporary, error);
        return false;
    }
    flush_folder(target.parent_path());
    return true;
}

}  // namespace calvaro
