/*
 * Builds the information dialog's text once and returns the same string on every call.
 * joined_lines joins a fixed table of lines with "\n" between them, and info_text keeps the result
 * in a function-local static.
 */
#include "info.hpp"

namespace calvaro::ui {

namespace {

std::string joined_lines()
{
    // Entries keep their trailing blanks, which the dialog shows as they are; the contact line
    // joins its literal to the CALVARO_CONTACT macro at compile time, and the last line is the
    // CALVARO_HOMEPAGE macro.
    static const char* const kLines[] = {
        "Calvaro",
        "-------------------------------------------",
        "Copyright (c) 2026 The Calvaro developers",
        "Free software under the MIT License (see LICENSE).",
        "",
        "This small utility creates a \"list.lcd\" file for use with  ",
        "Ulvenix with a LCD-display attached.",
        "It uses a standard MAME \"history.dat\" as input, and ",
        "creates a \"list.lcd\" file as output. It can center texts, ",
        "truncate too long lines and even prompt you if you want to ",
        "manually edit each long line.",
        "",
        "You can set the number of columns and rows of your ",
        "LCD. Depending on how many rows your display has, the ",
        "output will be displayed in different ways:",
        "1 row: Game name and copyright/vendor info will be ",
        "displayed on the same row.",
        "2 rows: Game name will be displayed on row 1 and ",
        "copyright/vendor info will be displayed on row 2.",
        "4 rows: Line 1 and 2 will be used for the game name and ",
        "line 3 and 4 for game copyright/vendor info.",
        "",
        "Suggested values for some fields:",
        "Display header: \\c",
        "(Blanks the display)",
        "",
        "Display footer: (blank)",
        "",
        "Default pre info: *",
        "(Displays a star before game names that are not ",
        "recognized)",
        "",
        "Default post info: *\\r\\nNo info available",
        "(Displays a star and a default text after game names that ",
        "are not recognized)",
        "",
        "Delimiter: \\r\\n",
        "(Creates a line break between game name and ",
        "copyrigh/vendor info)",
        "",
        "Feel free to report successful use, suggestions, bug ",
        ("reports etc! My email is " CALVARO_CONTACT),
        "",
        "The latest version of this utility should always be available ",
        "here:",
        CALVARO_HOMEPAGE,
    };
    std::string text;
    for (const char* line : kLines)
        text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

}  // namespace

const std::string& info_text()
{
    // Built on the first call only; later calls return the same object, whose reference stays
    // valid until the program ends.
    static const std::string text = joined_lines();
    return text;
}

}  // namespace calvaro::ui
