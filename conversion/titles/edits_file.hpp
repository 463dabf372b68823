#pragma once
// The edits file: the user's own texts for descriptions and copyright texts,
// kept from run to run. A UTF-8 text file, one edit a line: the text as the
// history gives it, a tab, then the text to show instead. Lines that begin
// with "#" and empty lines are passed over. In both texts a backslash is
// written "\\", a tab "\t", a line feed "\n", a carriage return "\r", and a
// text that begins with "#" begins with "\#"; any other backslash stands for
// itself, so that a hand-written "\c" (Ulvenix's centring) reads as typed.
// The run's texts are Windows-1252 bytes: a line of the file that is UTF-8 is
// converted to them (a character the code page lacks reads as "?"); a line
// that is not, as Notepad writes in the ANSI code page, is taken as those
// bytes already. A UTF-8 byte-order mark and CR LF line ends are accepted; the
// file is written with LF line ends, no mark, a comment at the top that says
// what it is, and its lines sorted by the history's text.

#include "base/file_error.hpp"
#include "conversion/titles/edit_table.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace calvaro {

// A line of an edits file that breaks its rules: the message names the file and
// the line ("The edits file "edits.txt", line 7: ...").
class EditsFileError : public FileError {
public:
    using FileError::FileError;
};

// The most bytes an edits file may hold: far more than a person types.
inline constexpr std::size_t kMostEditsFileBytes = 64 * 1024 * 1024;

// The edits the file's bytes hold, keys and texts as Windows-1252 bytes. path
// names the file in messages. A line with no tab, or a second edit of one
// text, throws EditsFileError. A line whose edit is empty stores nothing.
EditTable parse_edits(std::string_view bytes, const std::string& path);

// The file's bytes for the edits, sorted by key, with the comment on top.
std::string format_edits(const EditTable& edits);

}  // namespace calvaro
