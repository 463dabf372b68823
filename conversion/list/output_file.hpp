#pragma once
// The list file. It is written into a temporary file beside it and moved over
// it only when the run completes, so a run that fails part-way leaves any
// earlier list file as it was. A list file is written in place instead, created
// or emptied, when it is a device or a pipe, when it has more than one hard
// link (so that every name shows the new list), and when no temporary file can
// be made beside it; a run that fails part-way then leaves it incomplete.

#include "base/byte_stream.hpp"
#include "base/file_error.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace calvaro {

class OutputFile final : public ByteSink {
public:
    // Prepares the list file at path. Refuses a path that names the history file
    // (also through a link or another spelling), a folder, or a list file that the
    // user may not write.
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
    // A regular file, or nothing, stands at the target: the list goes through a
    // temporary file beside it, or in place where that keeps the user's file
    // right (several hard links, no temporary file possible).
    void open_regular(bool exists, int write_error, bool several_links);
    bool create_temporary(bool replacing, int& error);
    void open_in_place(const char* what);
    void write_unbuffered();
    [[noreturn]] void fail(const char* what, int error) const;
    void discard() noexcept;
    void drop_temporary_name() noexcept;

    std::string path_;    // what the user named
    std::string target_;  // the file finally written (the end of any links)
    std::string temp_;    // the temporary file, empty when writing in place
    std::FILE* file_ = nullptr;
    bool owns_ = true;       // false for a stream handed in
    bool replaces_ = false;  // an earlier list file stands at the target
};

}  // namespace calvaro
