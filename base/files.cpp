#include "base/files.hpp"

#include "base/file_error.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "base/files_windows.hpp"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace calvaro {

FileKind file_kind(const std::string& path)
{
    if (path.empty())
        return FileKind::None;
#ifdef _WIN32
    // The path's bytes as they are, in the ANSI code page.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Other : FileKind::Regular;
#else
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular: return FileKind::Regular;
    case fs::file_type::fifo:
    case fs::file_type::character: return FileKind::Stream;
    case fs::file_type::none:
    case fs::file_type::not_found: return FileKind::None;
    default: return FileKind::Other;
    }
#endif
}

bool is_existing_file(const std::string& path)
{
    return file_kind(path) == FileKind::Regular;
}

InputFile::InputFile(const std::string& path, InputOptions options) : path_(path)
{
    if (options.stream) {
        file_ = options.stream;
        owns_ = false;
        return;
    }
    const auto fail = [&path](const std::string& why) {
        throw FileError("Cannot open the history file " + in_quotes(path) + ": " + why);
    };
#ifdef _WIN32
    (void)options.streams_allowed;
    if (file_kind(path) == FileKind::Other)
        fail("it is not a regular file");
    int error = 0;
    file_ = windows::open_file(path, windows::OpenFor::Reading, error);
    if (!file_)
        fail(reason(error));
#else
    // Where only a regular file will do, it is opened without waiting: a pipe put
    // in the file's place after the run checked it must not hold the run. A pipe
    // that is wanted is waited for, until something writes into it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (options.streams_allowed ? 0 : O_NONBLOCK));
    if (fd < 0)
        fail(reason(errno));
    struct stat info {};
    const bool taken =
        ::fstat(fd, &info) == 0 &&
        (S_ISREG(info.st_mode) || (options.streams_allowed && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))));
    if (!taken) {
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
    if (file_ && owns_)
        std::fclose(file_);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
#ifdef _WIN32
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_))
        throw FileError("Cannot read the history file " + in_quotes(path_) + ": " + reason(errno));
    return n;
#else
    // Whatever a pipe holds is taken at once, so that a stream is converted as it
    // arrives rather than a buffer at a time.
    for (;;) {
        const ssize_t n = ::read(fileno(file_), buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw FileError("Cannot read the history file " + in_quotes(path_) + ": " + reason(errno));
    }
#endif
}

void InputFile::close()
{
    std::FILE* file = file_;
    file_ = nullptr;
    if (file && owns_ && std::fclose(file) != 0)
        throw FileError("Cannot close the history file " + in_quotes(path_) + ": " + reason(errno));
}

}  // namespace calvaro
