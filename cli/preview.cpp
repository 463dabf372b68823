/*
 * Draws each record whose names include the given one: first its names, then the display's fitted
 * rows inside a border of "+", "-" and "|". Before any record is read, it makes the checks a run
 * would make. Bytes from the history go out as UTF-8 for the terminal.
 */
#include "preview.hpp"

#include "console_output.hpp"
#include "exit_status.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"
#include "conversion/history/history_input.hpp"
#include "conversion/history/record_reading.hpp"
#include "conversion/history/windows_1252.hpp"
#include "conversion/layout/display.hpp"
#include "conversion/titles/games_list.hpp"

namespace calvaro::cli {

namespace {

bool shows_as_unknown(unsigned char byte)
{
    // Tabs and line ends are among the bytes below 0x20, so a name or row can never break the
    // frame.
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The preview's texts are UTF-8.
void put(std::FILE* stream, const std::string& text)
{
    write_text(stream, text, TextForm::Utf8);
}

}  // namespace

std::string shown_as_utf8(std::string_view bytes)
{
    std::string text;
    // Every byte yields at least one byte of output.
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (shows_as_unknown(byte))
            text += '?';
        else
            append_utf8(windows_1252_char(byte), text);
    }
    return text;
}

int show_preview(const std::string& name, const ConversionSettings& settings, const RunOptions& options, std::FILE* out,
                 std::FILE* err)
{
    // The message is made printable, and the preview ends as not done.
    const auto refuse = [err](const std::string& message) {
        write_text(err, "calvaro-cli: " + printable_lines(message) + "\n");
        return code(ExitStatus::NotDone);
    };
    // The history, then the geometry, then the games list are checked in turn; the first refusal
    // ends the preview. `emplace` fills the list that filters records below.
    if (const std::string refusal = history_refusal(settings.HistPath, options); !refusal.empty())
        return refuse(refusal);
    if (const auto refusal = geometry_refusal(settings.RowMode, settings.LCDLength))
        return refuse(*refusal);
    std::optional<GamesList> games;
    if (!settings.GamesPath.empty())
        if (const std::string refusal = games_refusal(settings.GamesPath, games.emplace()); !refusal.empty())
            return refuse(refusal);

    // Reached only when `geometry_refusal` found nothing to refuse in these values.
    const DisplayGeometry geometry{*settings.RowMode, settings.LCDLength, settings.Center};
    // The border is two characters wider than the columns, for the corner signs: 20 columns give
    // "+", 20 dashes and "+".
    std::string border(static_cast<std::size_t>(settings.LCDLength) + 2, '-');
    border.front() = border.back() = '+';
    border += '\n';
    HistoryInput input(settings.HistPath, {options.input_stream, options.history_streams}, options.member);
    // A single entry is reused for every matching record.
    FittedEntry entry;
    long long shown = 0;
    // Called once per record; returning early skips a record without the name or outside the games
    // list.
    read_records(input, options.encoding, input.name(), [&](const NameList& names, const std::string& biography) {
        if (!has_name(names, name) || (games && !games->holds_any(names)))
            return;
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i)
            text.append(i > 0 ? "," : "").append(shown_as_utf8(names[i]));
        text.append("\n").append(border);
        fit_entry(biography, geometry, entry, nullptr, {}, options.edits);
        for (const DisplayRow& row : display_rows(entry, geometry))
            text.append("|").append(shown_as_utf8(row.text)).append("|\n");
        // Each record's names, frame and rows go out in one write.
        put(out, text.append(border));
        ++shown;
    });
    input.close();
    // No match ends as not done, with a message naming the history and the name.
    if (shown == 0)
        return refuse("No record in the history file " + in_quotes(input.name()) + " has the name " + in_quotes(name) +
                      ".");
    return code(ExitStatus::Done);
}

}  // namespace calvaro::cli
