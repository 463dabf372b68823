#pragma once
// The main window's fields as values, and how they map to the conversion
// settings: what each toolkit's window reads from its controls and puts into
// them, with the rules of the column field.

#include "conversion/conversion_settings.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace calvaro::ui {

// The text settings, each shown in a field of its own, in the settings file's order.
inline constexpr std::array kTextFields{TextField::HistPath, TextField::LCDPath, TextField::Header, TextField::Footer,
                                        TextField::DefPre,   TextField::DefPost, TextField::Shared};

// The row list's items, in their order.
inline constexpr std::array kRowItems{"1", "2", "4"};

// What the fields hold. Texts are bytes: the paths as the file system names
// them, the display texts in the list file's code page.
struct FieldValues {
    std::array<std::string, kTextFields.size()> texts;  // in kTextFields' order
    std::string columns = "20";                         // the column field's text, as typed
    int row_index = 1;                                  // the row list's item, -1 for none
    bool center = false;
    bool prompt = false;
    // The user's own games: a folder or a text file of names; empty for every game.
    std::string games_path;

    const std::string& text(TextField field) const { return texts[static_cast<std::size_t>(field)]; }
    std::string& text(TextField field) { return texts[static_cast<std::size_t>(field)]; }
};

// The settings as the fields give them, and the fields that show settings.
ConversionSettings settings_from_fields(const FieldValues& fields);
FieldValues fields_from_settings(const ConversionSettings& settings);

// The row list's item for a row count, -1 for none, and back.
int row_index_of(std::optional<RowMode> mode);
std::optional<RowMode> row_mode_at(int index);

// The column field: a number from kMinColumns to kMaxColumns (the domain's
// range, conversion_settings.hpp), typed as text.
using calvaro::kMaxColumns;
using calvaro::kMinColumns;

// The field's current number: its text read as a whole number (leading blanks,
// a sign and hexadecimal allowed), or kMinColumns when it is no number. Not
// brought into the range: a number typed and confirmed with Enter reaches the
// run as typed.
int column_number(std::string_view text);
// The text that shows a number brought into the range.
std::string column_text(long long number);
// The text after an arrow or Up/Down: the current number plus steps, in the range.
std::string stepped_column_text(std::string_view text, int steps);
// The text when the focus leaves the field for another control: a number
// outside the range is brought to the nearer bound; a text that is no number
// stays as typed. Nothing when the text stays.
std::optional<std::string> column_text_on_leave(std::string_view text);
// Whether the field's text is a whole number that START can run with (as the
// settings file reads numbers; hexadecimal too), rather than one that only
// reads as kMinColumns: empty, "3-4", "+-", "7.5".
bool column_text_is_number(std::string_view text);

// The column field's last number: the number its text last read as. While the
// field holds a text that is no number, a close saves this number and the
// preview shows it, rather than kMinColumns.
class LastColumns {
public:
    // Notes the field's text; a text that is no number leaves the number as it was.
    void note(std::string_view text);
    // The number the text reads as, or the last number noted when it is none.
    int number_for(std::string_view text) const;

private:
    int number_ = ConversionSettings{}.LCDLength;
};

// Whether a typed character goes into the field: digits, "+", "-", the user's
// decimal separator (which may be more than one character) and control
// characters. Anything else is refused with a beep.
bool column_accepts_typed(char32_t c, std::u32string_view decimal_separator);

}  // namespace calvaro::ui
