#pragma once
// What reading an archive may cost. A history archive holds a few files, and
// the methods a history is packed with need little memory to unpack; an
// archive whose headers claim more is refused before anything is allocated
// for it, with one of the reasons below.

#include <cstdint>

namespace calvaro {

// The most members an archive may hold.
inline constexpr std::uint64_t kMostArchiveMembers = 10000;
inline constexpr const char* kTooManyMembers =
    "it holds more than 10000 files, and a history archive holds a few files";

// The most memory that unpacking a member may take (a dictionary, a model).
inline constexpr std::uint64_t kMostUnpackMemory = 64 * 1024 * 1024;
inline constexpr const char* kTooMuchMemory = "it needs more than 64 MB of memory to unpack";

}  // namespace calvaro
