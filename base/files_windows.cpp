#include "base/files_windows.hpp"

#ifdef _WIN32

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace calvaro::windows {

int errno_from(unsigned long error)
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

std::optional<FileIdentity> file_identity(const std::string& path)
{
    // No access asked for: only the file's information is read, and a folder
    // opens too.
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.nNumberOfLinks};
}

std::FILE* open_file(const std::string& path, OpenFor how, int& error)
{
    DWORD access = GENERIC_WRITE;
    // The history file may be read by others while the run reads it, but not
    // written; a list file being written is shared with readers only.
    DWORD share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
    int flags = _O_BINARY;
    const char* mode = "wb";
    switch (how) {
    case OpenFor::Reading:
        access = GENERIC_READ;
        flags |= _O_RDONLY;
        mode = "rb";
        break;
    case OpenFor::CreatingNew:
        // A new file may be removed while it is open: a stop by Ctrl-C removes
        // the temporary file that a list is being written into.
        share |= FILE_SHARE_DELETE;
        disposition = CREATE_NEW;
        flags |= _O_WRONLY;
        break;
    }
    const HANDLE handle =
        CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errno_from(GetLastError());
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        error = errno != 0 ? errno : EMFILE;
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (!file) {
        error = errno != 0 ? errno : ENOMEM;
        _close(fd);
        return nullptr;
    }
    return file;
}

int replace_file(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return errno_from(GetLastError());
}

}  // namespace calvaro::windows

#endif
