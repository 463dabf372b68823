#pragma once
// Replacing a file's contents so that it is never left half written. The new
// contents go into a temporary file beside the target, which is put on the
// disk, then moved over the target; the folder is then put on the disk too.
// After a crash, a full disk or a stop, the target holds either its old or its
// new contents. A replaced file keeps its owner, group and permissions (on
// Windows, its hidden and system marks); a symbolic link stays a link and the
// file at its end is replaced. A file that the user may not write (on Windows,
// one marked read-only, whoever the user is), or a folder, is not replaced.
//
// Where a temporary file would not keep the user's file right, the contents
// are written in place instead, if the caller allows it: a pipe or a device,
// a file with several hard links (every name must show the new contents), a
// folder where no temporary file can be made. A pipe or a device has no
// earlier contents to keep: it is written as the contents come. A regular file
// written in place keeps its contents until the commit: the new ones are held
// meanwhile, in memory up to kMostHeldInMemory, then in a private file in the
// system's temporary folder (removed on a stop like the one beside a target),
// and copied into the file only on commit. Only a fault during that copy (a
// full disk) can leave it incomplete.

#include "base/file_system.hpp"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calvaro {

// What a caller allows besides a replacement through a temporary file.
struct ReplaceOptions {
    bool in_place_for_streams = false;        // a pipe, a device or a socket
    bool in_place_for_hard_links = false;     // a file with more than one hard link
    bool in_place_without_temporary = false;  // an existing file whose folder takes no new file
};

// The most of a write in place's new contents held in memory; more go to a
// file in the system's temporary folder.
inline constexpr std::size_t kMostHeldInMemory = 16 * 1024 * 1024;

// The step that failed, so that each caller words its own message.
enum class ReplaceStep {
    Write,    // the target cannot be written (a folder, a read-only file, a loop of links) or a write failed
    Open,     // the target could not be opened to be written in place
    Create,   // no new file could be made where none stood
    Close,    // closing the new file failed
    Replace,  // the move over the target failed
    Hold,     // a write in place's new contents could not be held in the system's temporary folder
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
    // How the new contents reach the target.
    enum class Way {
        Replace,  // through a temporary file beside it, moved over it
        InPlace,  // held, then copied into it on commit
        Stream,   // written into it as they come
    };

    void open_stream();
    bool create_temporary(const std::filesystem::path& folder, bool private_file, int& error);
    void hold(std::string_view bytes);
    void copy_into_place();
    void discard() noexcept;
    void drop_temporary_name() noexcept;

    std::filesystem::path target_;
    Way way_ = Way::Replace;
    // The temporary file: beside the target, or for a write in place the one in
    // the system's temporary folder once the new contents outgrow memory.
    std::filesystem::path temporary_;
    file_system::Descriptor fd_ = -1;  // the temporary file, or the stream
    std::string held_;                 // a write in place's new contents, while they fit in memory
};

// Replaces the file's contents with bytes in one go. Returns false when the
// file could not be replaced; it is then unchanged (unless a write in place,
// as options allowed, failed while the new contents were copied into it).
bool replace_file(const std::filesystem::path& file, std::string_view bytes, ReplaceOptions options);

}  // namespace calvaro
