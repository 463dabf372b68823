/*
 * Loads and saves the conversion settings as keys of the [Default] section of a profile file. Both
 * directions walk one table that maps each text field to its key, and numbers and flags are stored
 * as decimal text. load_settings keeps the default for each missing or unreadable key and falls
 * back to all defaults on any exception. save_settings makes the missing folders, writes every key
 * in memory and saves the file once.
 */
#include "settings/settings_store.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "base/integer_text.hpp"
#include "settings/profile_file.hpp"

namespace calvaro {
namespace {

constexpr std::string_view kSection = "Default";

struct TextKey {
    TextField field;
    std::string_view key;
};

// Loading and saving both walk this table, so a field added here is read and written under the
// same key.
constexpr TextKey kTextKeys[] = {
    {TextField::HistPath, "HistPath"}, {TextField::LCDPath, "LCDPath"}, {TextField::Header, "Header"},
    {TextField::Footer, "Footer"},     {TextField::DefPre, "DefPre"},   {TextField::DefPost, "DefPost"},
    {TextField::Shared, "Shared"},
};
constexpr std::string_view kLengthKey = "LCD length";
constexpr std::string_view kRowsKey = "LCD lines";
constexpr std::string_view kCenterKey = "Center";
constexpr std::string_view kPromptKey = "Prompt";
constexpr std::string_view kGamesPathKey = "GamesPath";

// A missing key, or text that read_integer rejects, gives the fallback.
int read_int(const ProfileFile& profile, std::string_view key, int fallback)
{
    const std::optional<std::string> text = profile.read(kSection, key);
    return (text ? read_integer(*text) : std::nullopt).value_or(fallback);
}

std::string flag_text(bool ticked)
{
    return ticked ? "1" : "0";
}

}  // namespace

void make_folders_for(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    // The recursion climbs to the first folder that exists and creates each missing one on the way
    // back down, with owner-only permissions. Errors are ignored here; a folder that cannot be
    // made shows up as a failing save.
    if (folder.empty() || std::filesystem::exists(folder, error))
        return;
    make_folders_for(folder);
    if (std::filesystem::create_directory(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
}

ConversionSettings load_settings(const std::filesystem::path& file)
{
    const ConversionSettings defaults;
    try {
        const ProfileFile profile(file);
        ConversionSettings settings;
        for (const TextKey& text : kTextKeys)
            if (std::optional<std::string> value = profile.read(kSection, text.key))
                settings.text(text.field) = std::move(*value);
        // A column count out of range in the file is clamped, not refused: for example, 0 becomes
        // kMinColumns.
        settings.LCDLength = std::clamp(read_int(profile, kLengthKey, defaults.LCDLength), kMinColumns, kMaxColumns);
        settings.RowMode = row_mode_for(read_int(profile, kRowsKey, row_count(*defaults.RowMode)));
        settings.Center = read_int(profile, kCenterKey, defaults.Center) != 0;
        settings.Prompt = read_int(profile, kPromptKey, defaults.Prompt) != 0;
        settings.GamesPath = profile.read(kSection, kGamesPathKey).value_or(defaults.GamesPath);
        return settings;
    } catch (const std::exception&) {
        return defaults;
    }
}

void save_settings(const std::filesystem::path& file, const ConversionSettings& settings)
{
    make_folders_for(file);
    ProfileFile profile(file);
    try {
        for (const TextKey& text : kTextKeys)
            profile.write(kSection, text.key, settings.text(text.field));
        profile.write(kSection, kLengthKey, std::to_string(settings.LCDLength));
        if (!settings.RowMode)
            throw SettingsError("'' is not a valid integer value");
        profile.write(kSection, kRowsKey, std::to_string(row_count(*settings.RowMode)));
        profile.write(kSection, kCenterKey, flag_text(settings.Center));
        profile.write(kSection, kPromptKey, flag_text(settings.Prompt));
        profile.write(kSection, kGamesPathKey, settings.GamesPath);
    } catch (const SettingsError&) {
        // The keys written before the failure are still saved. If that save itself fails, its
        // SettingsFileError replaces the original error.
        profile.save();  // the keys before the one that failed
        throw;
    }
    profile.save();
}

}  // namespace calvaro
