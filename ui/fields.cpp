/*
 * Converts between the window's field values and the conversion settings, and holds the column
 * field's rules. Both directions copy every kTextFields entry and map the row list through
 * kRowModes by position. Column text is always read with read_integer: column_number falls back to
 * kMinColumns and never clamps, column_text clamps, and LastColumns falls back to the last number
 * it noted.
 */
#include "fields.hpp"

#include "base/integer_text.hpp"

#include <algorithm>

namespace calvaro::ui {

namespace {

// Kept in the same order as kRowItems, so list index 2 ("4") pairs with RowMode::Four.
constexpr std::array kRowModes{RowMode::One, RowMode::Two, RowMode::Four};

}  // namespace

int row_index_of(std::optional<RowMode> mode)
{
    for (std::size_t i = 0; i < kRowModes.size(); ++i)
        if (mode == kRowModes[i])
            return static_cast<int>(i);
    // An empty optional equals no entry, so no row mode gives -1, the list's index for no item.
    return -1;
}

std::optional<RowMode> row_mode_at(int index)
{
    // Any index outside the table, such as -1 for no item, gives no row mode, so "none"
    // round-trips.
    if (index < 0 || index >= static_cast<int>(kRowModes.size()))
        return std::nullopt;
    return kRowModes[static_cast<std::size_t>(index)];
}

ConversionSettings settings_from_fields(const FieldValues& fields)
{
    ConversionSettings settings;
    for (const TextField field : kTextFields)
        settings.text(field) = fields.text(field);
    settings.LCDLength = column_number(fields.columns);
    settings.RowMode = row_mode_at(fields.row_index);
    settings.Center = fields.center;
    settings.Prompt = fields.prompt;
    settings.GamesPath = fields.games_path;
    return settings;
}

FieldValues fields_from_settings(const ConversionSettings& settings)
{
    FieldValues fields;
    for (const TextField field : kTextFields)
        fields.text(field) = settings.text(field);
    fields.columns = column_text(settings.LCDLength);
    fields.row_index = row_index_of(settings.RowMode);
    fields.center = settings.Center;
    fields.prompt = settings.Prompt;
    fields.games_path = settings.GamesPath;
    return fields;
}

int column_number(std::string_view text)
{
    return read_integer(text).value_or(kMinColumns);
}

std::string column_text(long long number)
{
    return std::to_string(std::clamp<long long>(number, kMinColumns, kMaxColumns));
}

std::string stepped_column_text(std::string_view text, int steps)
{
    // Widened to long long before the steps are added so the sum cannot overflow int; column_text
    // then clamps it.
    return column_text(static_cast<long long>(column_number(text)) + steps);
}

std::optional<std::string> column_text_on_leave(std::string_view text)
{
    const auto number = read_integer(text);
    // Only a readable number outside the range is rewritten; both an in-range number and text that
    // is no number leave the field alone.
    if (number && (*number < kMinColumns || *number > kMaxColumns))
        return column_text(*number);
    return std::nullopt;
}

bool column_text_is_number(std::string_view text)
{
    return read_integer(text).has_value();
}

void LastColumns::note(std::string_view text)
{
    // number_for falls back to number_ itself, so text that is no number leaves the stored number
    // as it was.
    number_ = number_for(text);
}

int LastColumns::number_for(std::string_view text) const
{
    return read_integer(text).value_or(number_);
}

bool column_accepts_typed(char32_t c, std::u32string_view decimal_separator)
{
    // Control characters below 0x20 and DEL pass, so editing keys such as backspace still reach
    // the field.
    const bool control = c < 0x20 || c == 0x7F;
    const bool digit = c >= U'0' && c <= U'9';
    return control || digit || c == U'+' || c == U'-' || decimal_separator.find(c) != std::u32string_view::npos;
}

}  // namespace calvaro::ui
