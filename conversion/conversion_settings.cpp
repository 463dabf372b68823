/*
 * Maps row modes to and from their row counts, and picks a ConversionSettings text by its
 * TextField tag. The non-const text calls the const lookup, so both always return the same member.
 */
#include "conversion/conversion_settings.hpp"

namespace calvaro {

int row_count(RowMode mode)
{
    switch (mode) {
    case RowMode::One: return 1;
    case RowMode::Two: return 2;
    case RowMode::Four: return 4;
    }
    // Reached only for a value outside the enum's three items. It falls back on two rows, the mode
    // ConversionSettings starts with.
    return 2;
}

std::optional<RowMode> row_mode_for(long long rows)
{
    switch (rows) {
    case 1: return RowMode::One;
    case 2: return RowMode::Two;
    case 4: return RowMode::Four;
    default: return std::nullopt;
    }
}

const std::string& ConversionSettings::text(TextField field) const
{
    switch (field) {
    case TextField::HistPath: return HistPath;
    case TextField::LCDPath: return LCDPath;
    case TextField::Header: return Header;
    case TextField::Footer: return Footer;
    case TextField::DefPre: return DefPre;
    case TextField::DefPost: return DefPost;
    case TextField::Shared: break;
    }
    return Shared;
}

std::string& ConversionSettings::text(TextField field)
{
    return const_cast<std::string&>(static_cast<const ConversionSettings&>(*this).text(field));
}

}  // namespace calvaro
