#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// small file helpers.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace calvaro::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of name inside the folder, as a string.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
// Writes head, then hole bytes of zeros that take no room on a disk that keeps
// sparse files (the system's file-system under Wine too), then tail: a file of
// several gigabytes that is made at once. The offsets are 64-bit on every
// system, so a 32-bit program makes the same file.
void write_sparse_file(const std::filesystem::path& path, const std::string& head, std::uint64_t hole,
                       const std::string& tail);
std::string read_file(const std::filesystem::path& path);
// The number that size bytes at offset at make, least significant first, as
// archive headers write numbers; a test reads where an archive's parts lie.
std::uint64_t little_endian(const std::string& bytes, std::size_t at, std::size_t size);
// The names of the entries in a folder, so that a test can tell that no
// temporary file stayed.
std::set<std::string> names_in(const std::filesystem::path& folder);

}  // namespace calvaro::test
