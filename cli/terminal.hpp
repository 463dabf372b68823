#pragma once
// The little calvaro-cli needs from the terminal: whether a descriptor is one,
// its width, and reading one line of bytes as typed.

#include <optional>
#include <string>

namespace calvaro::cli {

bool is_terminal(int fd);

// The terminal's width in columns, or 0 when it cannot be told.
int terminal_columns(int fd);

// Reads bytes from fd up to a line feed, which is dropped. The bytes come back
// exactly as read. Nothing when the input ends before any byte of the line.
std::optional<std::string> read_line(int fd);

// text with control characters (bytes 0 to 31 and 127) shown as "?", so a text
// taken from a file cannot drive the terminal and each byte keeps one column.
std::string printable(const std::string& text);

}  // namespace calvaro::cli
