/*
 * Builds a hidden temporary name beside a target file from the target's name and a random
 * hexadecimal tag.
 */
#include "temporary_path.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace calvaro {

std::filesystem::path temporary_path_beside(const std::filesystem::path& target)
{
    // Seeded once, on the first call, from the random device and the clock; each later call draws
    // a new tag from it.
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char tag[32];
    std::snprintf(tag, sizeof tag, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    using Name = std::filesystem::path::string_type;
    const Name base = target.filename().native().substr(0, 200);
    return target.parent_path() / (std::filesystem::path(".").native() + base + std::filesystem::path(tag).native());
}

}  // namespace calvaro
