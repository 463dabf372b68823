#pragma once
// The one place where the program's byte texts meet Windows' UTF-16 strings.
// The display texts are Windows-1252, converted with the engine's own table
// (so a character the code page lacks becomes "?", as in the Qt program, where
// Windows' own conversion would pick a look-alike). Paths are in the ANSI code
// page, since the engine opens files with the ANSI functions.

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace calvaro::win32 {

// Every byte becomes one character.
std::wstring display_text(std::string_view bytes);
// Every character becomes one byte; a character Windows-1252 lacks (a pair of
// surrogates too) becomes "?".
std::string display_bytes(std::wstring_view text);

// A path in the ANSI code page, as the file functions take it, shown.
std::wstring path_text(std::string_view bytes);
// The path's ANSI bytes, or nothing when the code page cannot hold it: no
// character is ever replaced by "?" or by a look-alike, since the engine would
// then open another file.
std::optional<std::string> path_bytes(std::wstring_view text);

// UTF-8, for the texts that the window logic keeps in UTF-8 (the program's title).
std::string utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view text);

// A control's text.
std::wstring window_text(HWND control);

}  // namespace calvaro::win32
