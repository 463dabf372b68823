#pragma once
// A history file inside an archive, read as a byte source like a plain file:
// the member that holds the history is chosen by its name, then read as a
// stream, never written anywhere nor held whole. What reads the archive itself
// stands behind ArchiveReader (libarchive in the programs, a fake one in the
// fuzz target), so that this glue decides alone which member is read and how
// messages name it.

#include "base/byte_stream.hpp"
#include "conversion/history/archive/archive_members.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace calvaro {

// Why an archive cannot be read, in the reader's words ("truncated gzip
// input"); the archive source names the file around it.
class ArchiveFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of a FileError about the history named (an archive, or a
// member in it): "Cannot read the history file "NAME": WHY".
std::string cannot_read_history(const std::string& named, const std::string& why);

// One pass over an archive's members, from its start. Its calls throw an
// ArchiveFault (or a FileError of the file under it) when it cannot go on.
class ArchiveReader {
public:
    virtual ~ArchiveReader() = default;
    // Moves to the next member and describes it; false after the last.
    virtual bool next_member(ArchiveMember& member) = 0;
    // Reads up to size bytes of the current member; 0 at its end.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Throws an ArchiveFault when the current member, the one chosen to be
    // read, cannot be unpacked within the limits of archive_limits.hpp (its
    // method, the memory its properties ask for). Called before its first read.
    virtual void check_member() {}
};

// Starts a pass over the archive from its start.
using ArchivePasses = std::function<std::unique_ptr<ArchiveReader>()>;

class ArchiveSource final : public ByteSource {
public:
    // Chooses the member to read and stands at its start. archive names the
    // archive in messages. From a file (listed), a first pass lists the
    // members and choose_member picks one, which a second pass reads. From a
    // pipe there is one pass, which takes the first member that
    // is_streamed_choice takes; a .7z cannot be read so. A .gz holds one
    // stream, the history. piped tells whether an archive read in one pass
    // comes from a pipe or from a file that cannot be listed (a .zip without
    // its central directory), for messages. An archive of more than
    // kMostArchiveMembers members is refused. Throws a FileError that names
    // the archive and says why when there is no member to read, and
    // MemberNotApplicable when wanted is given for a .gz.
    ArchiveSource(std::string archive, ArchiveForm form, bool listed, const std::optional<std::string>& wanted,
                  const ArchivePasses& passes, bool piped = true);

    // Throws a FileError that names the member when its bytes cannot be read.
    std::size_t read(char* buffer, std::size_t size) override;

    // How messages name the history: "history.zip: history.xml", or the .gz
    // file's own name.
    const std::string& name() const { return name_; }

private:
    void choose_listed(const std::optional<std::string>& wanted, const ArchivePasses& passes);
    void choose_streamed(const std::optional<std::string>& wanted, const ArchivePasses& passes, bool piped);
    // Stands at the member, whose name is then name_.
    void take(const ArchiveMember& member);
    [[noreturn]] void fail(const std::string& named, const std::string& why) const;

    std::string archive_;
    std::string name_;
    std::unique_ptr<ArchiveReader> reader_;
};

}  // namespace calvaro
