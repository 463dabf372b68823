#pragma once
// Where a history is read from: the file that its path names (or a stream),
// and when that file is an archive, the member of it that holds the history.
// This is the one place where a history path becomes bytes; whatever reads
// them next sees a history file, whether archived or not.

#include "base/files.hpp"
#include "conversion/history/archive/archive_members.hpp"

#include <memory>
#include <optional>
#include <string>

namespace calvaro {

class ArchiveSource;

class HistoryInput final : public ByteSource {
public:
    // Opens the file at path as InputFile does, and tells its form by its first
    // bytes: a .zip or .7z archive has the member that holds the history read
    // (member, when given, names it), a .gz file the stream it holds; every
    // other file is read as it is. Throws a FileError that names the file and
    // says why it cannot be read, and MemberNotApplicable when member is
    // given for a file that has no members.
    HistoryInput(const std::string& path, InputOptions options = {},
                 const std::optional<std::string>& member = std::nullopt);
    ~HistoryInput() override;
    HistoryInput(const HistoryInput&) = delete;
    HistoryInput& operator=(const HistoryInput&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;
    void close();

    // How messages name the history: the path, or for an archive's member the
    // archive and the member ("history.zip: history.xml").
    const std::string& name() const { return name_; }
    // Whether the history comes out of an archive or a .gz file.
    bool archived() const { return archive_ != nullptr; }

private:
    InputFile file_;
    // A stream's first bytes, read already, then the rest; none for a plain
    // file, which is read again from its start.
    std::unique_ptr<PrefixedSource> bytes_;
    std::unique_ptr<ArchiveSource> archive_;
    std::string name_;
};

}  // namespace calvaro
