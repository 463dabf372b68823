#pragma once
// Small text helpers. Texts are bytes; positions count from 1, lengths count bytes.

#include <string>
#include <string_view>

namespace calvaro {

// The UTF-8 byte-order mark, which Windows' Notepad writes at the start of a
// UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Letter case is ignored one way throughout the program (answers to questions,
// the preview's search, the settings file's names, Windows folder names): the
// letters of Windows-1252, the list file's code page, each equal their other
// case. In bytes that is A-Z, 0xC0-0xDE but the multiplication sign, and
// S caron, OE, Z caron and Y diaeresis (0x8A, 0x8C, 0x8E, 0x9F); in wide
// characters the same letters at their Unicode places. Every other character
// only equals itself.
char fold_case(char c);
wchar_t fold_case(wchar_t c);
// The text with fold_case applied to each character.
std::string folded(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);
bool equal_ignoring_case(std::wstring_view a, std::wstring_view b);
// Whether text holds wanted, which is folded already, whatever the letter case.
bool holds_folded(std::string_view text, std::string_view wanted);

// A text taken from a file (a member's name, a game's name, a path) as a
// message shows it: each control character becomes one "?", so that the text
// can neither drive a terminal (retitle it, move its cursor, ring it) nor break
// a message into lines of its own making. The control characters are the bytes
// 0 to 31 and 127, and U+0080 to U+009F written in UTF-8 (0xC2 0x80 to
// 0xC2 0x9F), which a UTF-8 terminal takes as C1 controls (U+009B as CSI).
// Every other byte stays as it is: bytes of 128 and more are letters and signs
// in Windows-1252 and parts of characters in UTF-8, and a lone byte from 0x80
// to 0x9F is no control in either (a UTF-8 terminal shows it as an invalid
// byte). The result never holds more bytes than the text.
std::string printable(std::string_view text);
// The same, added to the end of to.
void append_printable(std::string& to, std::string_view text);
// A whole message as a terminal or a message box shows it: printable, except
// that its line feeds stay, as the lines the message means to have. The names
// and paths within it were made printable already, so none of them holds one.
std::string printable_lines(std::string_view message);

// The text up to and including the last separator (empty when there is none).
std::string folder_part(std::string_view path);
// The text after the last separator.
std::string file_name_part(std::string_view path);

}  // namespace calvaro
