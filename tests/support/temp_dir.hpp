#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// small file helpers.

#include <filesystem>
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

}  // namespace calvaro::test
