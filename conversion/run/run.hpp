#pragma once
// The conversion run: checks the paths, asks before overwriting, reads the history
// file and writes the list file, reporting progress through the host.

#include "conversion/conversion_settings.hpp"
#include "conversion/history/text_encoding.hpp"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace calvaro {

class ByteSink;
class GamesList;
class EditStore;
class Host;

enum class RunOutcome {
    Done,      // the list file was written
    Refused,   // a check failed; its message was shown and no file was opened
    Declined,  // the user chose not to overwrite the list file
    Kept,      // the history gave no entry, so the list file that stood before the run was kept
};

struct RunOptions {
    // When set, the list goes to this stream (such as standard output) instead of
    // the file the list path names; no overwrite question is asked.
    std::FILE* output_stream = nullptr;
    // When set, the list goes to this sink (a list kept in memory) instead of
    // any file; no overwrite question is asked.
    ByteSink* output_sink = nullptr;
    // How a history.dat's texts are read (a history.xml is always UTF-8).
    TextEncoding encoding = TextEncoding::Auto;
    // When set, the history is read from this stream (such as standard input)
    // instead of the file the history path names, which then only names it in
    // messages.
    std::FILE* input_stream = nullptr;
    // When true, a history path that names a pipe or a character device is read
    // as a stream, and one that names a folder, a socket or a block device is
    // refused as not a regular file. Otherwise only a regular file counts.
    bool history_streams = false;
    // When the history file is a .zip or .7z archive, the full name of the
    // member to read (calvaro-cli's --member); when not set, the member is
    // chosen by its name (see history/archive/archive_members.hpp).
    std::optional<std::string> member;
    // When set, the user's remembered edits (owned by the caller, which loads
    // them, so that an edits file with an error refuses the run before it
    // starts): each text that has one shows it instead, used as given. While
    // prompting, each answer of OK is stored in it at once. Its used and not
    // used counts are started afresh by the run.
    EditStore* edits = nullptr;
};

// What a finished run came to, beyond its progress texts.
struct RunSummary {
    long long records = 0;               // entries written
    long long software_biographies = 0;  // software-list biographies passed over
    bool with_games = false;             // a games list kept the run to its games
    bool with_edits = false;             // the run had remembered edits (RunOptions::edits)
    long long left_out = 0;              // entries the games list left out
    long long edits_used = 0;            // edits that served at least one text
    long long edits_not_used = 0;        // edits that matched no text of the whole history
    // How messages name the history: its path, or an archive's and its
    // member's names ("history.zip: history.xml").
    std::string history_name;
};

// Why a run cannot read the history path ("The history.dat file does not
// exist!"), or an empty text when it can.
std::string history_refusal(const std::string& path, const RunOptions& options);

// Why a run cannot start with this geometry ("Please select the number of LCD
// rows!", "The LCD is too small: 0 columns, and 2 rows need at least 1."), or
// nothing when it can.
std::optional<std::string> geometry_refusal(std::optional<RowMode> mode, std::int64_t lcd_length);

// Why a run cannot read the games path (the FileError's message), or an empty
// text when it can, and list then receives the games.
std::string games_refusal(const std::string& path, GamesList& list);

// Runs one conversion with the settings given. They stay as they are through
// the run, but for prompting, which the prompt's "Don't prompt me again" can
// switch off (the host is told). File errors end the run with a FileError (both
// files closed, an earlier list file left as it was); messages for the checks
// go to the host. A member named for a history file that has none ends it
// with MemberNotApplicable, before the list file is opened. A history that
// gives no entry at all (an empty file, a page of HTML, software lists only)
// never replaces a list file that stood before the run: the new list is
// dropped and the run ends Kept. A games list (settings.GamesPath) keeps the
// run to the entries that have at least one of its names; one that leaves no
// entry is taken the same way (the summary's left_out tells the two apart).
// Where none stood, and for a stream or a sink,
// the list of no entry is written (the run is Done with no record). A summary,
// when asked for, is filled in as far as the run got.
RunOutcome run_conversion(ConversionSettings settings, Host& host, const RunOptions& options = {},
                          RunSummary* summary = nullptr);

}  // namespace calvaro
