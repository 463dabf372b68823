#pragma once
// The run's two files. The history file is read in a stream. The list file is
// written into a temporary file beside it and moved over it only when the run
// completes, so a run that fails part-way leaves any earlier list file as it
// was. A list path that names a device or a pipe is written straight into.

#include "line_reader.hpp"
#include "list_file.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace calvaro {

// A file could not be opened, read, written or closed; the message names the
// file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when a regular file stands at path (links followed). Folders, devices,
// pipes and sockets do not count.
bool is_existing_file(const std::string& path);

class InputFile final : public ByteSource {
public:
    explicit InputFile(const std::string& path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;
    void close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

class OutputFile final : public ByteSink {
public:
    // Prepares the list file at path. Refuses a path that names the history file
    // (also through a link or another spelling) or a folder.
    OutputFile(const std::string& path, const std::string& history_path);
    // Writes into an open stream (such as standard output); name is used in messages.
    OutputFile(std::FILE* stream, std::string name);
    // Without commit, a temporary file is removed and the list file stays as it was.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes) override;
    // Flushes, closes and puts the new list file in place.
    void commit();

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    void use_large_buffer();
    [[noreturn]] void fail(const char* what, int error) const;
    void discard() noexcept;

    std::string path_;    // what the user named
    std::string target_;  // the file finally written (the end of any links)
    std::string temp_;    // the temporary file, empty when writing straight in
    std::FILE* file_ = nullptr;
    bool owns_ = true;       // false for a stream handed in
    bool replaces_ = false;  // an earlier list file stands at the target
    std::unique_ptr<char[]> buffer_;
};

}  // namespace calvaro
