/*
 * Opens the user's path bytes through file_system and passes errno values back, either from small
 * queries and whole-file reads or wrapped in FileError by InputFile. InputFile reads one
 * descriptor, either borrowed from an open stream or opened by path, and learns at opening whether
 * it can seek. Only close reports a close error.
 */
#include "base/files.hpp"

#include "base/file_system.hpp"

#include <cerrno>

namespace calvaro {

FileKind file_kind(const std::string& path)
{
    if (path.empty())
        return FileKind::None;
    return file_system::kind_of(file_system::native_path(path));
}

bool is_existing_file(const std::string& path)
{
    return file_kind(path) == FileKind::Regular;
}

int read_whole_file(const std::string& path, std::string& bytes, std::size_t most_bytes)
{
    bytes.clear();
    file_system::Descriptor fd = -1;
    if (const int error = file_system::open_for_reading(file_system::native_path(path), false, fd))
        return error;
    constexpr std::size_t kBlock = 64 * 1024;
    int error = 0;
    for (;;) {
        const std::size_t at = bytes.size();
        // The string grows a block at a time and is cut back to what came: a 100000-byte file
        // takes reads of 65536 and 34464, then 0 ends it.
        bytes.resize(at + kBlock);
        std::size_t got = 0;
        error = file_system::read_some(fd, bytes.data() + at, kBlock, got);
        bytes.resize(at + got);
        if (error != 0 || got == 0)
            break;
        if (bytes.size() > most_bytes) {
            error = EFBIG;
            break;
        }
    }
    const int close_error = file_system::close(fd);
    // A read error outranks a close error, and any error leaves bytes empty.
    if (error == 0)
        error = close_error;
    if (error != 0)
        bytes.clear();
    return error;
}

InputFile::InputFile(const std::string& path, InputOptions options) : path_(path)
{
    if (options.stream) {
        fd_ = file_system::descriptor_of(options.stream);
        owns_ = false;
        return;
    }
    const int error = file_system::open_for_reading(file_system::native_path(path), options.streams_allowed, fd_);
    if (error != 0)
        throw FileError("Cannot open the history file " + in_quotes(path) + ": " + reason(error));
    std::int64_t at = 0;
    // A seek by zero fails on pipes and terminals; a borrowed stream is never probed and stays not
    // seekable.
    seekable_ = file_system::seek(fd_, 0, SEEK_CUR, at) == 0;
}

InputFile::~InputFile()
{
    if (fd_ >= 0 && owns_)
        file_system::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    std::size_t got = 0;
    if (const int error = file_system::read_some(fd_, buffer, size, got))
        throw FileError("Cannot read the history file " + in_quotes(path_) + ": " + reason(error));
    return got;
}

std::int64_t InputFile::seek(std::int64_t offset, int whence)
{
    std::int64_t at = 0;
    if (const int error = seekable_ ? file_system::seek(fd_, offset, whence, at) : ESPIPE)
        throw FileError("Cannot read the history file " + in_quotes(path_) + ": " + reason(error));
    return at;
}

void InputFile::close()
{
    const int fd = fd_;
    // fd_ is cleared first, so after a throw the destructor does not close the descriptor again.
    fd_ = -1;
    if (fd >= 0 && owns_)
        if (const int error = file_system::close(fd))
            throw FileError("Cannot close the history file " + in_quotes(path_) + ": " + reason(error));
}

}  // namespace calvaro
