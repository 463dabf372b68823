// Preparing the list file on Windows. Paths stay the bytes the user gave and go
// to the ANSI file functions as they are.

#ifdef _WIN32

#include "base/files.hpp"
#include "conversion/list/output_file.hpp"

#include "base/file_error.hpp"
#include "base/files_windows.hpp"
#include "base/temporary_path.hpp"

#include <cerrno>
#include <windows.h>

namespace calvaro {

namespace {

// 0 when the user may write the file at path, else the reason why not: a
// read-only file, one the user has no right to write, or one that another
// program holds open.
int write_permission_error(const std::string& path)
{
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return windows::errno_from(GetLastError());
    CloseHandle(handle);
    return 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& history_path) : path_(path), target_(path)
{
    // Windows file names ignore letter case, and a file has more spellings than
    // one: the file's identity tells whether the two paths name one file.
    const auto list = windows::file_identity(path);
    if (list) {
        const auto history = windows::file_identity(history_path);
        if (history && list->same_file_as(*history))
            throw FileError("Cannot write the list file " + in_quotes(path) + ": it is the history file itself");
    }

    const FileKind kind = file_kind(path);
    if (kind == FileKind::Other)
        fail("Cannot write the list file", EISDIR);
    const bool exists = kind == FileKind::Regular;
    open_regular(exists, exists ? write_permission_error(path) : 0, exists && list && list->links > 1);
}

bool OutputFile::create_temporary(bool /*replacing*/, int& error)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        drop_temporary_name();
        temp_ = temporary_path_beside(target_);
        // Named before it exists, so that a stop cannot come between its making
        // and the moment it can be removed.
        set_pending_temporary_file(temp_.c_str());
        file_ = windows::open_file(temp_, windows::OpenFor::CreatingNew, error);
        if (file_)
            return true;
        if (error != EEXIST)
            break;
    }
    drop_temporary_name();
    return false;
}

}  // namespace calvaro

#endif
