#pragma once
// A history that packs a thousand times over: one entry, then lines that the
// conversion passes over. Archives of it test that a member is read as a
// stream, and what a decoder may hold.

#include "support/temp_dir.hpp"

#include <cstddef>
#include <string>

namespace calvaro::test {

// The entry's history ("$info=a," and "A (c) 1"), then lines passed over for
// bytes more, the last one cut where the count ends. Written a block at a
// time, so that the test holds little of it.
void write_padded_history(const std::string& path, std::size_t bytes);

// history.dat.gz (gzip) and history.zip (zip, deflated) in dir, each of the
// padded history of bytes; the unpacked file is removed. False when a tool failed.
bool write_padded_archives(const TempDir& dir, std::size_t bytes);

}  // namespace calvaro::test
