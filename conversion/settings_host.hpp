#pragma once
// A host whose settings are held in a ConversionSettings value rather than read
// from window fields: the base of the console host and the tests' fake host.

#include "conversion/host.hpp"

namespace calvaro {

class SettingsHost : public Host {
public:
    SettingsHost() = default;
    explicit SettingsHost(ConversionSettings values) : settings_(std::move(values)) {}

    ConversionSettings settings_;

    std::string text_setting(TextField field) override { return settings_.text(field); }
    int lcd_length() override { return settings_.LCDLength; }
    std::optional<RowMode> row_mode() override { return settings_.RowMode; }
    bool center() override { return settings_.Center; }
    bool prompt() override { return settings_.Prompt; }
    void untick_prompt() override { settings_.Prompt = false; }
};

}  // namespace calvaro
