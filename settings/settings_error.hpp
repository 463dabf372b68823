#pragma once
// The errors a settings save reports; their messages are shown to the user as
// they stand.

#include <stdexcept>

namespace calvaro {

// A setting that cannot be saved, such as a missing row count.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings file itself cannot be written (a read-only folder, a full disk),
// whatever the settings are.
class SettingsFileError : public SettingsError {
public:
    using SettingsError::SettingsError;
};

}  // namespace calvaro
