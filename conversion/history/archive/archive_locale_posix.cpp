// The thread's character type made UTF-8 for libarchive's calls, on POSIX
// systems.

#include "conversion/history/archive/archive_locale.hpp"

#include <locale.h>

namespace calvaro {

namespace {

// Made once and kept: the C library's UTF-8 character type, or none where
// the system lacks it (names outside ASCII then show as "?").
locale_t utf8_character_type()
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8;
}

}  // namespace

std::string member_name_text(const char* utf8)
{
    return utf8;
}

ArchiveNameLocale::ArchiveNameLocale()
{
    if (const locale_t utf8 = utf8_character_type())
        previous_ = uselocale(utf8);
}

ArchiveNameLocale::~ArchiveNameLocale()
{
    if (previous_ != nullptr)
        uselocale(static_cast<locale_t>(previous_));
}

}  // namespace calvaro
