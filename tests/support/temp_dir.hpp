#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// small file helpers.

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
std::string read_file(const std::filesystem::path& path);
// The names of the entries in a folder, so that a test can tell that no
// temporary file stayed.
std::set<std::string> names_in(const std::filesystem::path& folder);

}  // namespace calvaro::test
