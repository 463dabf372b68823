#pragma once
// Why an archive cannot be read, in words a user can act on. libarchive's own
// words ("Decompression failed(9)", "Unexpected codec ID: A") tell a user
// little; they are turned into reasons of the program's, and kept only where
// they name something a user can look up, such as a compression method.

#include <string>
#include <string_view>

namespace calvaro {

// Why an archive whose bytes do not make an archive is refused.
inline constexpr const char* kDamagedArchive = "the archive is damaged or cut short";

// Why an encrypted member, or an archive whose header is encrypted, is refused.
inline constexpr const char* kEncrypted = "it is encrypted, and only archives without a password can be read";
inline constexpr const char* kEncryptedHeader =
    "its header is encrypted, and only archives without a password can be read";

// Why a member whose packed data a method cannot unpack is refused.
inline constexpr const char* kDamagedData = "its data is damaged";

// Why an archive whose data no longer matches its CRC is refused.
inline constexpr const char* kDamagedCrc = "its CRC does not match its data, which is damaged";

// The reason for libarchive's error text. Words that name something a user
// can look up (a method that is not supported) stay, without a line end;
// others, and empty text, give kDamagedArchive.
std::string archive_reason(std::string_view libarchive_words);

}  // namespace calvaro
