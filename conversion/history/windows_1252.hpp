#pragma once
// Windows-1252, the single-byte code page of the list file. Each byte stands for
// one character. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same number, so every byte
// has a character and back.

#include <string>

namespace calvaro {

// The character a byte stands for.
char32_t windows_1252_char(unsigned char byte);

// The byte that stands for a character; "?" for a character the code page lacks.
char windows_1252_byte(char32_t ch);

// Adds a character (below U+10000, as every character of the code page is)
// to out as UTF-8.
void append_utf8(char32_t ch, std::string& out);

}  // namespace calvaro
