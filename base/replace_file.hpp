#pragma once
// Replacing a file's contents so that it is never left half written. The new
// contents go into a temporary file beside the target, which is put on the
// disk, then moved over the target; the folder is then put on the disk too.
// After a crash, a full disk or a stop, the target holds either its old or its
// new contents. A replaced file keeps its owner, group and permissions; a
// symbolic link stays a link and the file at its end is replaced. A file that
// the user may not write, or a folder, is not replaced.
//
// Where a temporary file would not keep the user's file right, the contents
// are written in place instead, if the caller allows it: a pipe or a device,
// a file with several hard links (every name must show the new contents), a
// folder where no temporary file can be made. A write in place that fails
// part-way leaves the file incomplete.

#include "base/file_system.hpp"

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace calvaro {

// What a caller allows besides a replacement through a temporary file.
struct ReplaceOptions {
    bool in_place_for_streams = false;        // a pipe, a device or a socket
    bool in_place_for_hard_links = false;     // a file with more than one hard link
    bool in_place_without_temporary = false;  // an existing file whose folder takes no new file
};

// The step that failed, so that each caller words its own message.
enum class ReplaceStep {
    Write,    // the target cannot be written (a folder, a read-only file, a loop of links) or a write failed
    Open,     // the target could not be opened to be written in place
    Create,   // no new file could be made where none stood
    Close,    // closing the new file failed
    Replace,  // the move over the target failed
};

class ReplaceError : public std::runtime_error {
public:
    ReplaceError(ReplaceStep step, int error) : std::runtime_error("file replacement"), step(step), error(error) {}
    ReplaceStep step;
    int error;  // an errno value
};

class FileReplacement {
public:
    // Prepares the replacement of target. Throws ReplaceError.
    FileReplacement(std::filesystem::path target, ReplaceOptions options);
    // Without commit, the temporary file is removed and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Puts the new contents in place. Throws ReplaceError.
    void commit();

    // The file finally written: the end of any links.
    const std::filesystem::path& target() const { return target_; }

private:
    void open_in_place();
    bool create_temporary(bool replacing, int& error);
    void discard() noexcept;
    void drop_temporary_name() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty when writing in place
    file_system::Descriptor fd_ = -1;
};

// Replaces the file's contents with bytes in one go. Returns false when the
// file could not be replaced; it is then unchanged (unless it was written in
// place, as options allowed).
bool replace_file(const std::filesystem::path& file, std::string_view bytes, ReplaceOptions options);

}  // namespace calvaro
