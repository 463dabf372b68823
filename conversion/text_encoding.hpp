#pragma once
// How the texts of a history file are read. Older history files are single-byte
// (Windows-1252, like the list file); newer ones are UTF-8. The list file is
// always single-byte, so UTF-8 texts are converted to Windows-1252 before they
// are split, cut or centred: lengths then count characters, and no cut can split
// one.

#include <cstdint>
#include <cstring>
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

// True when no byte is 128 or more: such text reads the same in every encoding.
inline bool is_ascii(std::string_view bytes)
{
    // Eight bytes at a time: their high bits are gathered, then tested once. A
    // text of eight bytes or more ends with its last eight bytes, which may
    // overlap those before.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const auto word_at = [&bytes](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        return word;
    };
    std::uint64_t high = 0;
    if (bytes.size() < 8) {
        for (const char c : bytes)
            high |= static_cast<unsigned char>(c);
    } else {
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
            high |= word_at(at);
        high |= word_at(bytes.size() - 8);
    }
    return (high & kHighBits) == 0;
}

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
