// The file operations on Windows, through the wide-character functions. Paths
// given as bytes are in the ANSI code page, as the ANSI functions would take them.

#include "base/file_system.hpp"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace calvaro::file_system {

namespace {

// The errno value that stands for a Windows error code, so that messages read
// as they do on other systems.
int errno_from(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
    }
}

int last_error()
{
    return errno_from(GetLastError());
}

// A C runtime descriptor over a file handle opened with CreateFileW.
int open_handle(const fs::path& path, DWORD access, DWORD share, DWORD disposition, int flags, Descriptor& fd)
{
    fd = -1;
    const HANDLE handle =
        CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        const int error = errno != 0 ? errno : EMFILE;
        CloseHandle(handle);
        return error;
    }
    return 0;
}

}  // namespace

fs::path native_path(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return fs::path(wide);
}

namespace {

// Wide characters in the ANSI code page; "?" for those it lacks, never a
// look-alike ("i" for a dotless i), which would name another file.
std::string ansi_bytes(std::wstring_view wide)
{
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

std::string path_bytes(const fs::path& path)
{
    return ansi_bytes(path.native());
}

std::string_view path_separators()
{
    return "\\/:";
}

fs::path temporary_folder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return {};
    return fs::path(std::wstring(folder, length));
}

FileKind kind_of(const fs::path& path)
{
    if (path.empty())
        return FileKind::None;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
}

std::optional<Identity> identity_of(const fs::path& path)
{
    // No access asked for: only the file's information is read, and a folder
    // opens too.
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, info.nNumberOfLinks};
}

int resolve_links(fs::path&)
{
    // The file functions follow links themselves; a file is replaced at the
    // path the user named.
    return 0;
}

Descriptor descriptor_of(std::FILE* stream)
{
    return _fileno(stream);
}

int write_permission_error(const fs::path& path)
{
    // Windows refuses to open a read-only file for writing, but Wine running
    // as root opens it all the same: the mark itself is read, so that a
    // read-only file is refused wherever the program runs.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return EACCES;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    CloseHandle(handle);
    return 0;
}

int open_for_reading(const fs::path& path, bool, Descriptor& fd)
{
    if (kind_of(path) == FileKind::Folder) {
        fd = -1;
        return kNotARegularFile;
    }
    // Others may read the file meanwhile, but not write it.
    return open_handle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, _O_RDONLY, fd);
}

int create_new(const fs::path& path, bool, Descriptor& fd)
{
    // Shared with readers, and with whoever removes it: a stop removes the
    // temporary file that new contents are being written into.
    return open_handle(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW, _O_RDWR,
                       fd);
}

int open_for_writing(const fs::path& path, Descriptor& fd)
{
    // Opened, then emptied: CREATE_ALWAYS would refuse a hidden or system file
    // whose marks the call does not repeat, and would clear its other marks.
    if (const int error =
            open_handle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, _O_WRONLY, fd))
        return error;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (GetFileType(handle) == FILE_TYPE_DISK && !SetEndOfFile(handle)) {
        const int error = last_error();
        _close(fd);
        fd = -1;
        return error;
    }
    return 0;
}

int read_some(Descriptor fd, char* buffer, std::size_t size, std::size_t& got)
{
    constexpr std::size_t kMost = 1u << 30;
    const int n = _read(fd, buffer, static_cast<unsigned>(size < kMost ? size : kMost));
    if (n < 0)
        return errno;
    got = static_cast<std::size_t>(n);
    return 0;
}

int seek(Descriptor fd, std::int64_t offset, int whence, std::int64_t& at)
{
    // The C runtime moves on a pipe or a console without failing: only a file
    // on a disk can be moved in.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK)
        return ESPIPE;
    const __int64 place = _lseeki64(fd, offset, whence);
    if (place < 0)
        return errno;
    at = place;
    return 0;
}

int write_all(Descriptor fd, std::string_view bytes)
{
    constexpr std::size_t kMost = 1u << 30;
    while (!bytes.empty()) {
        const int written =
            _write(fd, bytes.data(), static_cast<unsigned>(bytes.size() < kMost ? bytes.size() : kMost));
        if (written < 0)
            return errno;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int sync(Descriptor fd)
{
    return _commit(fd) == 0 ? 0 : errno;
}

int close(Descriptor fd)
{
    return _close(fd) == 0 ? 0 : errno;
}

void take_owner_and_mode(Descriptor fd, const fs::path& old)
{
    // A new file takes its folder's access rights, as a file saved in place
    // would; a file the user may not write is never replaced. It takes the old
    // file's marks that a move would lose (hidden, system, not indexed), and
    // keeps the archive mark that every new file has, since its contents are
    // new. A read-only file never comes here.
    constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(old.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kCarried) == 0)
        return;
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    info.FileAttributes = (attributes & kCarried) | FILE_ATTRIBUTE_ARCHIVE;
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), FileBasicInfo, &info, sizeof info);
}

int replace(const fs::path& from, const fs::path& to)
{
    // A move rather than ReplaceFileW: ReplaceFileW can fail half-way, leaving
    // the old file under no name or another one, and refuses a target on
    // another volume or one that does not exist yet. The new file took the
    // old one's marks when it was made. Write-through: the call returns once
    // the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return last_error();
}

void sync_folder(const fs::path&)
{
    // The move was written through.
}

int remove(const fs::path& path)
{
    return DeleteFileW(path.c_str()) ? 0 : last_error();
}

void remove_from_signal_handler(const fs::path::value_type* path) noexcept
{
    DeleteFileW(path);
}

int folder_entries(const fs::path& folder, std::vector<std::string>& names)
{
    names.clear();
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : last_error();
    do {
        const std::wstring_view wide = found.cFileName;
        if (wide == L"." || wide == L"..")
            continue;
        names.push_back(ansi_bytes(wide));
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : errno_from(error);
}

}  // namespace calvaro::file_system
