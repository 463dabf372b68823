/*
 * Gives each test a fresh folder under the system's temporary directory and removes it, with
 * everything in it, when the TempDir is destroyed; the free functions write, read and inspect
 * files for the tests. The constructor draws random names until create_directory makes a new
 * folder, so two tests never share one, and file() then joins names onto that path.
 * write_sparse_file moves past the hole instead of writing zeros, with Win32 calls on Windows and
 * open and pwrite elsewhere.
 */
#include "temp_dir.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace calvaro::test {

TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a clash only draws a new
    // number; after 100 clashes no TempDir is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("calvaro-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, so
    // anything that cannot be removed stays on disk.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return (path_ / name).string();
}

void write_file(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void write_sparse_file(const std::filesystem::path& path, const std::string& head, std::uint64_t hole,
                       const std::string& tail)
{
    // The tail starts right after the hole: a 4-byte head and a hole of 10 put the tail at offset
    // 14.
    const std::uint64_t tail_at = head.size() + hole;
#ifdef _WIN32
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + path.string());
    DWORD written = 0;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(tail_at);
    // The chain stops at the first call that fails; the handle is closed either way before done is
    // checked.
    const bool done = WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) &&
                      SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                      WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
    CloseHandle(file);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path.string());
    // A short write of either part counts as failure; pwrite places the tail at tail_at without
    // writing the bytes in between.
    const bool done =
        ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
        ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(tail_at)) == static_cast<ssize_t>(tail.size());
    ::close(fd);
#endif
    if (!done)
        throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::uint64_t little_endian(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    // Bytes are read from last to first, so each shift moves the earlier ones up: bytes 1 and 2 at
    // at, with size 2, give 2 * 256 + 1 = 513. bytes.at throws when the range runs past the end.
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

std::set<std::string> names_in(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace calvaro::test
