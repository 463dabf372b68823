#pragma once
// Replacing a file's contents so that it is never left half written.

#include <filesystem>
#include <string_view>

namespace calvaro {

// Writes the bytes to a new file in the same folder, flushes it to the disk and
// renames it over the file, so the file holds either its old or its new
// contents even after a crash or a full disk. An existing file keeps its
// permissions; a symbolic link stays a link and its target is replaced. A file
// that the user may not write, or a folder, is not replaced.
// Returns false when the file could not be written; it is then left unchanged.
bool replace_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace calvaro
