#pragma once
// libarchive gives a member's name as UTF-8 only when the C library's character
// type can hold the name: in the "C" locale, where calvaro-cli runs, a name
// outside ASCII would be lost ("?"), a 7z's too, whose names are Unicode.
// While an object of this class lives, the calling thread's character type is
// UTF-8. Only POSIX systems need it (archive_locale_posix.cpp): on Windows,
// libarchive turns names into UTF-8 through the system's own calls.

#include <string>

namespace calvaro {

// A member's name, given as UTF-8, in the code of the program's other names:
// UTF-8 on POSIX systems; on Windows, whose paths, arguments and messages are
// in the ANSI code page, that code page, with "?" for a character it lacks.
// --member is then matched, and a message shows the name, in the same code.
std::string member_name_text(const char* utf8);

class ArchiveNameLocale {
public:
    ArchiveNameLocale();
    ~ArchiveNameLocale();
    ArchiveNameLocale(const ArchiveNameLocale&) = delete;
    ArchiveNameLocale& operator=(const ArchiveNameLocale&) = delete;

private:
    void* previous_ = nullptr;  // the thread's locale before, to be put back
};

}  // namespace calvaro
