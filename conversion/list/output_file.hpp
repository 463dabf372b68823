#pragma once
// The list file. It is written into a temporary file beside it and moved over
// it only when the run completes, so a run that fails part-way leaves any
// earlier list file as it was. A list file is written in place instead when it
// has more than one hard link (so that every name shows the new list) and when
// no temporary file can be made beside it: the new list is then held (in
// memory, or in the system's temporary folder) and copied into it only when
// the run completes, so a run that fails part-way leaves it as it was there
// too. A device or a pipe, which has no earlier list to keep, is written as
// the list comes.

#include "base/byte_stream.hpp"
#include "base/file_error.hpp"
#include "base/replace_file.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace calvaro {

// A device or a pipe is written as it is; every name of a file with several
// hard links must show the new list; and a list file in a folder that takes no
// new file is still written, in place (both of these only on commit).
inline constexpr ReplaceOptions kListFileReplacement{
    .in_place_for_streams = true, .in_place_for_hard_links = true, .in_place_without_temporary = true};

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
    // Puts the new list file in place.
    void commit();

private:
    [[noreturn]] void fail(const ReplaceError& error) const;
    [[noreturn]] void fail(const char* what, int error) const;

    std::string path_;  // what the user named
    std::optional<FileReplacement> file_;
    std::FILE* stream_ = nullptr;  // a stream handed in
};

}  // namespace calvaro
