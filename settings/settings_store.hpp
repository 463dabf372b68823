#pragma once
// Loading and saving the ConversionSettings in the settings file beside the
// program: section "Default", one key per setting.

#include <filesystem>

#include "conversion/conversion_settings.hpp"
#include "settings/settings_error.hpp"
#include "settings/settings_path.hpp"

namespace calvaro {

// Creates the missing folders above a file of the window's (the settings, the
// remembered edits), each readable and writable by the user alone, since they
// name the user's files. A folder that cannot be made is left to the writing
// of the file, which then reports it.
void make_folders_for(const std::filesystem::path& file);

// The settings in the file; a missing or unreadable file or key gives the
// setting's default ("GamesPath", which files older than the games list lack,
// reads as empty). "LCD length" is brought into 1 to 80; an "LCD lines" other
// than 1, 2 or 4 leaves no row count. Never fails.
ConversionSettings load_settings(const std::filesystem::path& file);

// Writes all settings, creating the file's missing folders. A key that fails
// stops the save with the keys before it written: throws SettingsFileError
// "Unable to write to <file>" when the file cannot be written, and
// SettingsError "'' is not a valid integer value" at "LCD lines" when no row
// count is set.
void save_settings(const std::filesystem::path& file, const ConversionSettings& settings);

}  // namespace calvaro
