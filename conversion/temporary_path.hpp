#pragma once
// Names for the temporary files that new contents are written into before they
// take the place of a file.

#include <filesystem>

namespace calvaro {

// A fresh, hidden name in target's folder, made from target's name and a random
// tag. Only the start of a long name is used, so that the temporary name stays
// within the longest name the system allows (255 bytes on common systems).
std::filesystem::path temporary_path_beside(const std::filesystem::path& target);

}  // namespace calvaro
