#pragma once
// The values a conversion run reads from its host, with the defaults of a first start.

#include <cstdint>
#include <optional>
#include <string>

namespace calvaro {

// The display's columns that the fields, the settings file and the command line
// take (a run itself takes any number).
inline constexpr int kMinColumns = 1;
inline constexpr int kMaxColumns = 80;

// Display rows: the items "1", "2" and "4" of the row list, in that order.
enum class RowMode { One, Two, Four };

// The row count an item stands for (1, 2 or 4).
int row_count(RowMode mode);
// The mode for a row count of 1, 2 or 4; nothing for any other number.
std::optional<RowMode> row_mode_for(long long rows);

// The text settings, in the order the settings file keeps them.
enum class TextField { HistPath, LCDPath, Header, Footer, DefPre, DefPost, Shared };

struct ConversionSettings {
    std::string HistPath;
    std::string LCDPath;
    std::string Header = "\\c";
    std::string Footer;
    std::string DefPre = "*";
    std::string DefPost = "*\\r\\nNo info available";
    std::string Shared = "\\r\\n";
    int LCDLength = 20;
    std::optional<calvaro::RowMode> RowMode = calvaro::RowMode::Two;  // empty: no row count selected
    bool Center = false;
    bool Prompt = false;
    // The user's own games (a folder or a text file of names): a run writes
    // only their entries. Empty: every game.
    std::string GamesPath;

    const std::string& text(TextField field) const;
    std::string& text(TextField field);
};

// The most characters a description or copyright text may have before it counts
// as too long: half the columns on one row, the columns on two, twice them on four.
inline std::int64_t text_limit(RowMode mode, std::int64_t lcd_length)
{
    switch (mode) {
    case RowMode::One: return lcd_length / 2;
    case RowMode::Two: return lcd_length;
    case RowMode::Four: return 2 * lcd_length;
    }
    return lcd_length;
}

// The fewest columns that leave a text room on the display's rows (a text
// limit of at least 1): two on one row, one on two or four.
inline int least_columns(RowMode mode)
{
    int columns = kMinColumns;
    while (text_limit(mode, columns) < 1)
        ++columns;
    return columns;
}

}  // namespace calvaro
