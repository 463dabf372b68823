/*
 * Conversions between the program's byte strings and UTF-16 happen in two ways. Display texts go
 * one unit at a time through the engine's Windows-1252 table, so the byte count and the character
 * count match. Paths and UTF-8 go through Windows' own conversions in widen and narrow. Each of
 * those two asks once for the size and then fills a buffer of exactly that size.
 */
#include "text.hpp"

#include "conversion/history/windows_1252.hpp"

#include <windows.h>

#include <algorithm>

namespace calvaro::win32 {

namespace {

std::wstring widen(UINT code_page, std::string_view bytes)
{
    // An empty input returns at once, since a zero length would make the conversion call fail.
    if (bytes.empty())
        return {};
    // With no buffer, the call only counts the UTF-16 units that the bytes become.
    const int size = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

// defaulted, when given, tells whether a character had no byte of its own.
std::string narrow(UINT code_page, DWORD flags, std::wstring_view text, BOOL* defaulted)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, defaulted);
    // A failed sizing returns 0, which std::max turns into an empty string rather than a negative
    // size.
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(code_page, flags, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        defaulted);
    return bytes;
}

}  // namespace

std::wstring display_text(std::string_view bytes)
{
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<wchar_t>(windows_1252_char(static_cast<unsigned char>(bytes[i])));
    return text;
}

std::string display_bytes(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        // A character beyond U+FFFF arrives as two units, such as D83D followed by DE00. The pair
        // is stepped over as one and gives a single '?'. A lone surrogate gives '?' too.
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;  // one character outside the plane: one "?"
        bytes.push_back(c >= 0xD800 && c <= 0xDFFF ? '?' : windows_1252_byte(c));
    }
    return bytes;
}

std::wstring path_text(std::string_view bytes)
{
    return widen(CP_ACP, bytes);
}

std::optional<std::string> path_bytes(std::wstring_view text)
{
    BOOL defaulted = FALSE;
    std::string bytes = narrow(CP_ACP, WC_NO_BEST_FIT_CHARS, text, &defaulted);
    // A character that the code page holds only as a look-alike does not come back.
    if (defaulted || path_text(bytes) != text)
        return std::nullopt;
    return bytes;
}

std::string utf8(std::wstring_view text)
{
    return narrow(CP_UTF8, 0, text, nullptr);
}

std::wstring from_utf8(std::string_view text)
{
    return widen(CP_UTF8, text);
}

std::wstring window_text(HWND control)
{
    // One unit more than the length leaves room for the terminator. The resize then keeps only the
    // count that was actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace calvaro::win32
