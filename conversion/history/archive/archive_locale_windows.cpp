// On Windows, libarchive turns member names into UTF-8 through the system's
// own calls, whatever the C library's locale; the names are then put in the
// ANSI code page, the code of the program's paths and messages.

#include "conversion/history/archive/archive_locale.hpp"

#include <windows.h>

namespace calvaro {

std::string member_name_text(const char* utf8)
{
    const int wide_size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (wide_size <= 1)
        return wide_size == 1 ? std::string() : "?";
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wide_size);
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), -1, nullptr, 0, "?", nullptr);
    if (size <= 1)
        return "?";
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), -1, text.data(), size, "?", nullptr);
    text.pop_back();  // the terminating NUL
    return text;
}

ArchiveNameLocale::ArchiveNameLocale() = default;
ArchiveNameLocale::~ArchiveNameLocale() = default;

}  // namespace calvaro
