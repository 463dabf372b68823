#pragma once
// The error a settings save reports; its message is shown to the user as it stands.

#include <stdexcept>

namespace calvaro {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace calvaro
