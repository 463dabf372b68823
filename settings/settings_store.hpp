#pragma once
// Loading and saving the ConversionSettings in the settings file beside the
// program: section "Default", one key per setting.

#include <filesystem>

#include "conversion/conversion_settings.hpp"
#include "settings/settings_error.hpp"

namespace calvaro {

// The settings in the file; a missing or unreadable file or key gives the
// setting's default. "LCD length" is brought into 1 to 80; an "LCD lines" other
// than 1, 2 or 4 leaves no row count. Never fails.
ConversionSettings load_settings(const std::filesystem::path& file);

// Writes all settings. A key that fails stops the save with the keys before it
// written: throws SettingsError "Unable to write to <file>" when the file
// cannot be written, and "'' is not a valid integer value" at "LCD lines" when
// no row count is set.
void save_settings(const std::filesystem::path& file, const ConversionSettings& settings);

// The settings file of an executable: its extension (from the last "." after
// the last path separator) replaced by ".INI", or ".INI" appended.
std::filesystem::path settings_path_for(const std::filesystem::path& executable);

// The settings file of the running program; empty when the program's own path
// cannot be found.
std::filesystem::path settings_file_path();

}  // namespace calvaro
