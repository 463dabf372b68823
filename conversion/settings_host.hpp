#pragma once
// A host whose settings are held in a ConversionSettings value rather than read
// from window fields: the base of the console host and the tests' fake host.

#include "conversion/host.hpp"

namespace calvaro {

class SettingsHost : public Host {
public:
    SettingsHost() = default;
    explicit SettingsHost(ConversionSettings values) : settings(std::move(values)) {}

    ConversionSettings settings;

    std::string text_setting(TextField field) override { return settings.text(field); }
    int lcd_length() override { return settings.LCDLength; }
    std::optional<RowMode> row_mode() override { return settings.RowMode; }
    bool center() override { return settings.Center; }
    bool prompt() override { return settings.Prompt; }
    void untick_prompt() override { settings.Prompt = false; }
};

}  // namespace calvaro
