#pragma once
// How the texts of a history file are read. Older history files are single-byte
// (Windows-1252, like the list file); newer ones are UTF-8. The list file is
// always single-byte, so UTF-8 texts are converted to Windows-1252 before they
// are split, cut or centred: lengths then count characters, and no cut can split
// one.

#include "conversion/history/byte_block.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace calvaro {

enum class TextEncoding {
    Auto,   // convert a line that is valid UTF-8 and not plain ASCII; keep any other as bytes
    Utf8,   // convert every line; an invalid byte sequence becomes "?"
    Bytes,  // convert nothing
};

// "auto", "utf-8" or "bytes"; nothing for any other name.
std::optional<TextEncoding> text_encoding_named(std::string_view name);

// True when the bytes are UTF-8 as RFC 3629 sets it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Replaces UTF-8 text by its Windows-1252 bytes. A character the code page lacks
// becomes one "?", and so does each maximal invalid subpart of the bytes (a lead
// byte with the continuation bytes that may still follow it, or any other
// invalid byte on its own).
void utf8_to_windows_1252(std::string& text);

// Converts one names line or biography line as the encoding says.
void convert_non_ascii_text(std::string& text, TextEncoding encoding);
inline void convert_history_text(std::string& text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Bytes && !is_ascii(text))
        convert_non_ascii_text(text, encoding);
}

}  // namespace calvaro
