#include "conversion/history/text_encoding.hpp"

#include "conversion/history/windows_1252.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace calvaro {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the character at bytes[at], moving at past it. An invalid sequence
// gives kInvalid and moves past its maximal subpart: the lead byte and those
// continuation bytes that were still allowed, at least one byte in all.
char32_t decode(std::string_view bytes, std::size_t& at)
{
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80)
        return lead;
    int more = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        ch = lead & 0x0F;
        if (lead == 0xE0)
            lower = 0xA0;  // no overlong forms
        if (lead == 0xED)
            upper = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        ch = lead & 0x07;
        if (lead == 0xF0)
            lower = 0x90;  // no overlong forms
        if (lead == 0xF4)
            upper = 0x8F;  // nothing above U+10FFFF
    } else {
        return kInvalid;  // a continuation byte, or a lead byte that is never valid
    }
    for (; more > 0; --more) {
        if (at == bytes.size() || byte(at) < lower || byte(at) > upper)
            return kInvalid;
        ch = (ch << 6) | (byte(at++) & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return ch;
}

}  // namespace

std::optional<TextEncoding> text_encoding_named(std::string_view name)
{
    if (name == "auto")
        return TextEncoding::Auto;
    if (name == "utf-8")
        return TextEncoding::Utf8;
    if (name == "bytes")
        return TextEncoding::Bytes;
    return std::nullopt;
}

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        if (decode(bytes, at) == kInvalid)
            return false;
    }
    return true;
}

namespace {

// The position of the first byte of 128 or more, or the size when there is none.
std::size_t first_non_ascii(std::string_view bytes)
{
    if (is_ascii(bytes))  // the common case, without a branch per word
        return bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8)
        if ((word_at(bytes.data(), at) & kHighBits) != 0)
            break;
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        ++at;
    return at;
}

// Converts from position from on; the bytes before it are ASCII.
void utf8_to_windows_1252_from(std::string& text, std::size_t from)
{
    // Every character takes at least one byte and gives exactly one, so the
    // text is rewritten in place; ASCII bytes in front stay where they are.
    const std::string_view bytes = text;
    std::size_t out = from;
    for (std::size_t at = from; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {  // most bytes, as they are
            text[out++] = bytes[at++];
            continue;
        }
        const char32_t ch = decode(bytes, at);
        text[out++] = ch == kInvalid ? '?' : windows_1252_byte(ch);
    }
    text.resize(out);
}

}  // namespace

void utf8_to_windows_1252(std::string& text)
{
    utf8_to_windows_1252_from(text, first_non_ascii(text));
}

void convert_non_ascii_text(std::string& text, TextEncoding encoding)
{
    const std::size_t from = first_non_ascii(text);
    if (from == text.size())
        return;
    if (encoding == TextEncoding::Auto && !is_valid_utf8(std::string_view(text).substr(from)))
        return;
    utf8_to_windows_1252_from(text, from);
}

}  // namespace calvaro
