#include "base/temporary_path.hpp"

#include "base/text.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace calvaro {

namespace {

std::atomic<const char*> pending_file{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler reads the pending file");

// ".", a random number in hexadecimal, ".tmp".
std::string random_tag()
{
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char tag[32];
    std::snprintf(tag, sizeof tag, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return tag;
}

constexpr std::size_t kBaseLength = 200;

}  // namespace

std::filesystem::path temporary_path_beside(const std::filesystem::path& target)
{
    using Name = std::filesystem::path::string_type;
    const Name base = target.filename().native().substr(0, kBaseLength);
    return target.parent_path() /
           (std::filesystem::path(".").native() + base + std::filesystem::path(random_tag()).native());
}

std::string temporary_path_beside(const std::string& target)
{
    return folder_part(target) + "." + file_name_part(target).substr(0, kBaseLength) + random_tag();
}

void set_pending_temporary_file(const char* path) noexcept
{
    pending_file.store(path);
}

void withdraw_pending_temporary_file(const char* path) noexcept
{
    pending_file.compare_exchange_strong(path, nullptr);
}

void remove_pending_temporary_file() noexcept
{
    const char* path = pending_file.exchange(nullptr);
    if (!path)
        return;
#ifdef _WIN32
    ::_unlink(path);
#else
    ::unlink(path);
#endif
}

}  // namespace calvaro
