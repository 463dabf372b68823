#pragma once
// The texts that the windows show in message boxes, and how a box is titled.
// Both window programs show exactly these.

#include "base/version.hpp"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace calvaro::ui {

// How the user left a message box. Closed: by its close box or Escape, without
// pressing a button.
enum class MessageAnswer { Ok, Yes, No, Closed };

// The main window's caption, with the version that project() gives the build.
inline constexpr std::string_view kMainWindowCaption = "Calvaro - ver " CALVARO_VERSION;

// The question after a save that failed because the settings file cannot be written.
inline constexpr std::string_view kCloseWithoutSaving = "Close without saving the settings?";

// The warning after a run whose history file gave no biography to write: "No
// game biography was found in the history file "X"." When the run kept the list
// file that stood before it (kept_list names it), the warning adds "The earlier
// list file "Y" was kept."
// When a games list left every entry out (games_left_out), the warning says
// instead: "None of the listed games is in the history file "X"."
std::string no_biography_warning(const std::string& history_path, const std::string& kept_list = {},
                                 bool games_left_out = false);

// Why START refuses the Columns field's text, which is no whole number:
// "The Columns field holds "3-4", which is not a whole number." (or, for an
// empty field, that it is empty).
std::string columns_not_a_number(std::string_view text);

// Why a path cannot be used where files are opened with the ANSI functions of
// Windows: its code page cannot hold every character of it.
std::string path_outside_code_page(const std::string& path);

// Why a drop on the main window was refused: it takes one history file, and
// count files came at once.
std::string several_files_dropped(std::size_t count);
// Why a drop on the main window was refused: the path dropped is a folder.
std::string folder_dropped(const std::string& path);

// Why a window of the program did not open, for its report: "The long-text
// prompt cannot be opened: REASON" (reason, what the system said, may be empty).
std::string window_cannot_open(std::string_view window, std::string_view reason);

// The title of the program's message boxes, made from the executable's path
// (UTF-8): its file name up to the first full stop, the first character as it
// is and every letter after it lower-cased ("/opt/calvaro" gives "calvaro",
// "CALVARO.EXE" gives "Calvaro"). Letter case changes for the letters of
// ASCII and of Latin-1.
std::string title_from_file_path(std::string_view file_path);

// The message with "." added, unless it already ends in "." or in a character
// that sorts before it (code below 0x2E, such as a blank, "!" or "-"). An empty
// message stays empty: there is no sentence to end.
std::string with_full_stop(std::string message);

// The message of an unforeseen failure, printable (base's printable_lines),
// and its report: the message with a full stop.
std::string exception_message(const std::exception_ptr& failure);
std::string exception_report(const std::exception_ptr& failure);

}  // namespace calvaro::ui
