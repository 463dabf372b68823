/*
 * Builds hidden temporary names from a target's name and a random tag, and keeps a fixed table of
 * pending paths. Replacement code fills and empties that table, and a stop handler removes
 * whatever it still holds. Slots change only through atomic compare-exchange and exchange, so
 * setting, withdrawing and the handler need no lock.
 */
#include "base/temporary_path.hpp"

#include "base/file_system.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

namespace calvaro {

namespace {

// The pending files: a fixed set of slots, so that a signal handler can walk
// it without a lock or an allocation. An empty slot holds null.
std::atomic<const NativeChar*> pending_files[kMostPendingTemporaryFiles];
static_assert(std::atomic<const NativeChar*>::is_always_lock_free, "a signal handler reads the pending files");

// ".", a random number in hexadecimal, ".tmp".
std::string random_tag()
{
    // Seeded once, on the first call, from the random device mixed with the steady clock.
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char tag[32];
    // Sixteen hex digits plus ".", ".tmp" and the terminator take 22 of the 32 bytes.
    std::snprintf(tag, sizeof tag, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return tag;
}

constexpr std::size_t kBaseLength = 200;

}  // namespace

std::filesystem::path temporary_path_in(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    using Name = std::filesystem::path::string_type;
    // Up to 200 units of the name, one leading dot and the 21-unit tag give at most 222.
    const Name base = target.filename().native().substr(0, kBaseLength);
    return folder / (std::filesystem::path(".").native() + base + std::filesystem::path(random_tag()).native());
}

void set_pending_temporary_file(const NativeChar* path) noexcept
{
    for (std::atomic<const NativeChar*>& slot : pending_files) {
        const NativeChar* empty = nullptr;
        // Claims the first empty slot; when all are taken, the path is not recorded.
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

void withdraw_pending_temporary_file(const NativeChar* path) noexcept
{
    for (std::atomic<const NativeChar*>& slot : pending_files) {
        const NativeChar* expected = path;
        // Slots are matched by pointer, not by text, so only the slot holding this very pointer is
        // cleared.
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

void remove_pending_temporary_files() noexcept
{
    // Each slot is emptied as it is read, so a second call finds nothing left to remove.
    for (std::atomic<const NativeChar*>& slot : pending_files)
        if (const NativeChar* path = slot.exchange(nullptr))
            file_system::remove_from_signal_handler(path);
}

}  // namespace calvaro
