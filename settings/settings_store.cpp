#include "settings/settings_store.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "settings/integer_text.hpp"
#include "settings/profile_file.hpp"

namespace calvaro {
namespace {

constexpr std::string_view section = "Default";

struct TextKey {
    TextField field;
    std::string_view key;
};

constexpr TextKey text_keys[] = {
    {TextField::HistPath, "HistPath"}, {TextField::LCDPath, "LCDPath"}, {TextField::Header, "Header"},
    {TextField::Footer, "Footer"},     {TextField::DefPre, "DefPre"},   {TextField::DefPost, "DefPost"},
    {TextField::Shared, "Shared"},
};
constexpr std::string_view length_key = "LCD length";
constexpr std::string_view rows_key = "LCD lines";
constexpr std::string_view center_key = "Center";
constexpr std::string_view prompt_key = "Prompt";

constexpr int min_length = 1;
constexpr int max_length = 80;

int read_int(const ProfileFile& profile, std::string_view key, int fallback)
{
    const std::optional<std::string> text = profile.read(section, key);
    return (text ? read_integer(*text) : std::nullopt).value_or(fallback);
}

std::string flag_text(bool ticked)
{
    return ticked ? "1" : "0";
}

}  // namespace

ConversionSettings load_settings(const std::filesystem::path& file)
{
    const ConversionSettings defaults;
    try {
        const ProfileFile profile(file);
        ConversionSettings settings;
        for (const TextKey& text : text_keys)
            if (std::optional<std::string> value = profile.read(section, text.key))
                settings.text(text.field) = std::move(*value);
        settings.LCDLength = std::clamp(read_int(profile, length_key, defaults.LCDLength), min_length, max_length);
        settings.RowMode = row_mode_for(read_int(profile, rows_key, row_count(*defaults.RowMode)));
        settings.Center = read_int(profile, center_key, defaults.Center) != 0;
        settings.Prompt = read_int(profile, prompt_key, defaults.Prompt) != 0;
        return settings;
    } catch (const std::exception&) {
        return defaults;
    }
}

void save_settings(const std::filesystem::path& file, const ConversionSettings& settings)
{
    ProfileFile profile(file);
    try {
        for (const TextKey& text : text_keys)
            profile.write(section, text.key, settings.text(text.field));
        profile.write(section, length_key, std::to_string(settings.LCDLength));
        if (!settings.RowMode)
            throw SettingsError("'' is not a valid integer value");
        profile.write(section, rows_key, std::to_string(row_count(*settings.RowMode)));
        profile.write(section, center_key, flag_text(settings.Center));
        profile.write(section, prompt_key, flag_text(settings.Prompt));
    } catch (const SettingsError&) {
        profile.save();  // the keys before the one that failed
        throw;
    }
    profile.save();
}

}  // namespace calvaro
