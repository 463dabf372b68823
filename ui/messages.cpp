/*
 * Builds the texts that the windows' message boxes show. Most functions put a quoted path or a
 * count into a fixed sentence. title_from_file_path derives the boxes' title from the executable's
 * path, and exception_report turns a caught failure into a message through exception_message and
 * then with_full_stop. None of them keep state.
 */
#include "messages.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"

#include <stdexcept>
#include <string>

namespace calvaro::ui {

std::string no_biography_warning(const std::string& history_path, const std::string& kept_list, bool games_left_out)
{
    std::string warning = (games_left_out ? "None of the listed games is in the history file "
                                          : "No game biography was found in the history file ") +
                          in_quotes(history_path) + ".";
    // An empty kept_list adds no second sentence.
    if (!kept_list.empty())
        warning += " The earlier list file " + in_quotes(kept_list) + " was kept.";
    return warning;
}

std::string columns_not_a_number(std::string_view text)
{
    // The field is named as its label in the window names it.
    if (text.empty())
        return "The Columns field is empty: please type the number of columns.";
    return "The Columns field holds " + in_quotes(text) + ", which is not a whole number.";
}

std::string path_outside_code_page(const std::string& path)
{
    return "The path " + in_quotes(path) +
           " cannot be used: the ANSI code page of Windows, with which files are opened, cannot hold every "
           "character of it.";
}

std::string several_files_dropped(std::size_t count)
{
    return "Drop one history file on the window: " + std::to_string(count) + " files were dropped.";
}

std::string folder_dropped(const std::string& path)
{
    return in_quotes(path) + " is a folder: drop the history file itself on the window.";
}

std::string title_from_file_path(std::string_view file_path)
{
    // Slash, backslash and colon all end a folder or drive part, so "C:\bin\CALVARO.EXE" and
    // "/opt/calvaro" both come down to the file name alone.
    const std::size_t slash = file_path.find_last_of("/\\:");
    std::string_view name = slash == std::string_view::npos ? file_path : file_path.substr(slash + 1);
    // Cut at the first full stop: "calvaro.v2.exe" gives "calvaro". With no full stop, find
    // returns npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // The first character (one byte, or the bytes of one UTF-8 character) stays.
    std::size_t at = 1;
    // Skips the continuation bytes (10xxxxxx) of a multi-byte first character so that it stays
    // whole and unchanged.
    while (at < title.size() && (static_cast<unsigned char>(title[at]) & 0xC0) == 0x80)
        ++at;
    for (; at < title.size(); ++at) {
        const auto byte = static_cast<unsigned char>(title[at]);
        if (byte >= 'A' && byte <= 'Z') {
            title[at] = static_cast<char>(byte + ('a' - 'A'));
        } else if (byte == 0xC3 && at + 1 < title.size()) {
            // U+00C0 to U+00DE, but for the multiplication sign U+00D7.
            const auto next = static_cast<unsigned char>(title[at + 1]);
            // UTF-8 encodes these capitals as C3 80 to C3 9E; adding 0x20 to the second byte gives
            // the small letter, so C3 89 becomes C3 A9.
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                title[at + 1] = static_cast<char>(next + 0x20);
            ++at;
        }
    }
    return title;
}

std::string with_full_stop(std::string message)
{
    // The byte is compared as unsigned, so any byte above '.', UTF-8 bytes included, gets a stop:
    // "failed" becomes "failed." while "failed!" stays as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::string exception_message(const std::exception_ptr& failure)
{
    try {
        // Rethrown only to learn its type: a std::exception gives its own text, anything else the
        // fixed one.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return printable_lines(error.what());
    } catch (...) {
        return "An unexpected error occurred";
    }
}

std::string window_cannot_open(std::string_view window, std::string_view reason)
{
    std::string text = "The " + std::string(window) + " cannot be opened";
    if (!reason.empty())
        text += ": " + std::string(reason);
    return text;
}

std::string exception_report(const std::exception_ptr& failure)
{
    return with_full_stop(exception_message(failure));
}

}  // namespace calvaro::ui
