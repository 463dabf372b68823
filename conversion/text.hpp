#pragma once
// Small text helpers. Texts are bytes; positions count from 1, lengths count bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace calvaro {

// Upper-cases the letters a to z only; every other byte stays as it is.
void upper_ascii(std::string& text);

// Puts half of (width - the row's length) blanks in front of the row; none when
// that number is 0 or less.
void centre(std::string& row, std::int64_t width);

// The characters that end a path's folder part on this platform.
std::string_view path_separators();
// The text up to and including the last separator (empty when there is none).
std::string folder_part(std::string_view path);
// The text after the last separator.
std::string file_name_part(std::string_view path);

}  // namespace calvaro
