// On Windows, libarchive turns member names into UTF-8 through the system's
// own calls, whatever the C library's locale: nothing to change.

#include "conversion/history/archive_locale.hpp"

namespace calvaro {

ArchiveNameLocale::ArchiveNameLocale() = default;
ArchiveNameLocale::~ArchiveNameLocale() = default;

}  // namespace calvaro
