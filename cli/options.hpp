#pragma once
// calvaro-cli's command line: turns argv into the run's settings and the
// program's own flags.

#include "conversion/conversion_settings.hpp"
#include "conversion/history/text_encoding.hpp"

#include <array>
#include <optional>
#include <string>

namespace calvaro::cli {

// Settings given on the command line; each replaces the value it would
// otherwise have (the default, or the settings file's).
struct SettingOverrides {
    std::array<std::optional<std::string>, 7> texts;  // indexed by TextField
    std::optional<int> LCDLength;
    std::optional<calvaro::RowMode> RowMode;
    std::optional<bool> Center;
    std::optional<std::string> GamesPath;

    // base with every given value put in.
    ConversionSettings applied_to(ConversionSettings base) const;
};

struct CommandLine {
    SettingOverrides overrides;
    std::string settings_file;                   // empty when --settings was not given
    bool prompt = false;                         // --prompt
    bool force = false;                          // --force
    bool quiet = false;                          // --quiet
    TextEncoding encoding = TextEncoding::Auto;  // --encoding
    std::optional<std::string> preview;          // --preview NAME: show the display, write no list
    std::optional<std::string> member;           // --member NAME: the archive's member to read
    std::optional<std::string> edits;            // --edits FILE: the remembered edits

    // The run's settings: base (the defaults or the settings file's values)
    // with the command line's values over it. Prompting comes from --prompt
    // alone.
    ConversionSettings settings(ConversionSettings base = {}) const;
};

// What reading the command line came to: a command line to run, or a text to
// print and an exit status (help, version, a usage error).
struct ParseResult {
    std::optional<CommandLine> command;
    int exit_status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

ParseResult parse_command_line(int argc, const char* const* argv);

}  // namespace calvaro::cli
