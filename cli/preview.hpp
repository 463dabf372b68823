#pragma once
// calvaro-cli --preview: what the display shows for the records of one name,
// drawn in a frame on standard output, with no list written.

#include "conversion/conversion_settings.hpp"
#include "conversion/run/run.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace calvaro::cli {

// Prints, for every record of the history file that has the name, its names
// joined by commas and the display's rows in a frame of "+", "-" and "|". Returns
// the exit status: 1 when no record has the name, or when the history file or
// the geometry would make a run refuse. A file error is thrown.
// The history is read as a run with these options reads it, and its texts
// shown with the run's remembered edits; a games list in the settings keeps
// the preview to its games.
int show_preview(const std::string& name, const ConversionSettings& settings, const RunOptions& options, std::FILE* out,
                 std::FILE* err);

// Windows-1252 bytes as UTF-8 text for the terminal; control bytes and the five
// bytes the code page leaves undefined show as "?".
std::string shown_as_utf8(std::string_view bytes);

}  // namespace calvaro::cli
