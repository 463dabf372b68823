#pragma once
// An archive held in memory behind the archive reader's interface, for the
// tests and the fuzz target of the archive source: its members, and the
// faults a real archive may show, at the places they are wanted.

#include "conversion/history/archive/archive_source.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calvaro::test {

struct FakeMember {
    ArchiveMember member;
    std::string bytes;
};

struct FakeArchive {
    std::vector<FakeMember> members;
    // Moving to the member of this index fails, as a damaged header does.
    std::optional<std::size_t> damaged_header;
    // Reading past this many bytes of any member fails, as damaged data does.
    std::optional<std::size_t> damaged_data;
    // The most bytes one read gives.
    std::size_t chunk = 4096;
    int passes = 0;  // passes begun
};

class FakeArchiveReader final : public ArchiveReader {
public:
    explicit FakeArchiveReader(const FakeArchive& archive) : archive_(archive) {}

    bool next_member(ArchiveMember& member) override
    {
        const std::size_t next = started_ ? at_ + 1 : 0;
        if (archive_.damaged_header && next == *archive_.damaged_header)
            throw ArchiveFault("damaged header");
        if (next >= archive_.members.size())
            return false;
        started_ = true;
        at_ = next;
        read_ = 0;
        member = archive_.members[at_].member;
        return true;
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::string& bytes = archive_.members.at(at_).bytes;
        if (archive_.damaged_data && read_ >= *archive_.damaged_data && read_ < bytes.size())
            throw ArchiveFault("damaged data");
        std::size_t n = std::min({size, archive_.chunk, bytes.size() - read_});
        if (archive_.damaged_data)
            n = std::min(n, std::max(*archive_.damaged_data, read_ + 1) - read_);
        std::memcpy(buffer, bytes.data() + read_, n);
        read_ += n;
        return n;
    }

private:
    const FakeArchive& archive_;
    bool started_ = false;
    std::size_t at_ = 0;
    std::size_t read_ = 0;
};

// Passes over archive, counted in its passes.
inline ArchivePasses fake_passes(FakeArchive& archive)
{
    return [&archive]() -> std::unique_ptr<ArchiveReader> {
        ++archive.passes;
        return std::make_unique<FakeArchiveReader>(archive);
    };
}

}  // namespace calvaro::test
