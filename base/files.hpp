#pragma once
// Files read as byte streams, and what stands at a path. Paths are the bytes
// the user gave: on Windows they are taken in the ANSI code page.

#include "base/byte_stream.hpp"
#include "base/file_error.hpp"
#include "base/file_kind.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace calvaro {

// True when a regular file stands at path (links followed). Folders, devices,
// pipes and sockets do not count.
bool is_existing_file(const std::string& path);

// What stands at a path, links followed; None for an empty path.
FileKind file_kind(const std::string& path);

// Reads the whole of a regular file at path into bytes: 0, or an errno value
// (file_system::kNotARegularFile for what is not a regular file). For the
// small text files the program keeps beside its list (the edits file, a games
// list); at most most_bytes are read, and a longer file fails with EFBIG.
int read_whole_file(const std::string& path, std::string& bytes, std::size_t most_bytes);

// How the history is read, besides its path.
struct InputOptions {
    // Read this open stream (such as standard input); the path then only names it
    // in messages.
    std::FILE* stream = nullptr;
    // Take a path that names a pipe or a character device as well as a regular file.
    bool streams_allowed = false;
};

class InputFile final : public ByteSource {
public:
    explicit InputFile(const std::string& path, InputOptions options = {});
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;
    // Whether the file can be read again from another place: a regular file
    // opened by its path, not a stream.
    bool seekable() const { return seekable_; }
    // Moves where the next read starts to offset from whence (SEEK_SET,
    // SEEK_CUR or SEEK_END) in a seekable file, and returns that place.
    std::int64_t seek(std::int64_t offset, int whence);
    void close();

private:
    std::string path_;
    int fd_ = -1;       // the system's descriptor, -1 once closed
    bool owns_ = true;  // false for a stream handed in
    bool seekable_ = false;
};

}  // namespace calvaro
