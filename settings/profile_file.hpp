#pragma once
// Profile files (INI format): "[section]" lines, each followed by "key=value"
// lines. Values are bytes and are never converted.

#include "base/replace_file.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calvaro {

// The most characters a read gives back of one value.
inline constexpr std::size_t kMaxProfileValue = 2047;

// One profile file: read once, changed in memory, written back as a whole.
// Section and key names match whatever the letter case (a to z), and blanks
// around names and values are ignored. Lines with "[" first are section
// headers, lines with ";" first are comments; of a section or key that occurs
// twice the first counts.
class ProfileFile {
public:
    // Reads the file. A missing or unreadable file reads as empty; an
    // unreadable one is then never written, so its contents cannot be lost.
    explicit ProfileFile(std::filesystem::path file);

    const std::filesystem::path& path() const { return file_; }
    const std::string& bytes() const { return bytes_; }

    // The key's value without the blanks around it and without one pair of
    // matching double or single quotes around it, cut to kMaxProfileValue
    // characters. Nothing when the section or the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // Sets the key in memory: its line is replaced, a missing key goes after the
    // last key of its section, a missing section at the end of the file. All
    // other lines keep their bytes; new lines take the file's line ends (CR LF
    // for a file that has none). A value with blanks or matching quotes around
    // it is stored in double quotes, so that it reads back as it was.
    // Throws SettingsError when the section, key or value holds a line break,
    // which the format cannot store.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Replaces the file on disk with the contents, atomically (see replace_file),
    // with kSettingsFileReplacement.
    // Throws SettingsFileError "Unable to write to <file>".
    void save() const;

private:
    std::filesystem::path file_;
    std::string bytes_;
    bool readable_ = true;
};

// A settings file is only ever replaced whole: a half-written one would lose
// settings. Where that cannot be done (a pipe, an unwritable folder), saving fails.
// Hard links are not kept: the name saved to holds the new settings.
inline constexpr ReplaceOptions kSettingsFileReplacement{};

// One key of a file, as ProfileFile::read.
std::optional<std::string> read_profile_string(const std::filesystem::path& file, std::string_view section,
                                               std::string_view key);
// Sets one key of a file and saves it, as ProfileFile::write and save.
void write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace calvaro
