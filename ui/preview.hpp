#pragma once
// The LCD preview, with no toolkit: the records of the history file named in
// the main window, a search over their names and titles, and the display of
// the record picked, fitted by the run's own code to the main window's
// columns, rows and centring. Rows that hold a cut text, or a text wider than
// the display, are marked.

#include "placement.hpp"

#include "conversion/conversion_settings.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {
class EditStore;
}

namespace calvaro::ui {

// The two texts of a record that the user can edit in the preview, each in
// a row of its own: a label, the edit field, "Keep" and "Forget".
enum class RecordText { Title, Copyright };
inline constexpr std::array kRecordTexts{RecordText::Title, RecordText::Copyright};
inline constexpr std::string_view kKeepButton = "Keep";
inline constexpr std::string_view kForgetButton = "Forget";
constexpr std::string_view record_text_label(RecordText which)
{
    return which == RecordText::Title ? "Title:" : "Copyright:";
}

// One record: its names as the list file writes them, joined by ",", and its
// biography line.
struct PreviewRecord {
    std::string names;
    std::string biography;
};

// What the display panel shows for the record picked.
struct PreviewDisplay {
    std::string message;            // shown instead of rows when not empty (a geometry a run refuses)
    std::vector<std::string> rows;  // each exactly as many bytes as the display has columns
    std::vector<bool> marked;       // per row: it holds a cut text, or one wider than the display
    std::string note;               // which texts are cut and which rows are too wide, or empty
};

class PreviewModel {
public:
    // The user's own games (a folder or a text file), which the next load()
    // keeps the records to, as a run keeps its entries; empty: every game. A
    // games list that cannot be read lists no record, and the status says why.
    void set_games_path(std::string path);
    // The remembered edits: the display shows each text that has one as the
    // run would, and the list marks the record. keep() and forget() change
    // them. Null: none (their file could not be read, and is left alone).
    // They are counted from the next load() on.
    void set_edits(EditStore* edits);
    // The edits changed outside the preview (a run stored the prompt's
    // answers, and counted the edits its own way): counted again, and the
    // edit rows are to take their texts again.
    void edits_changed();

    // Reads the history file (either form, as a stream, as a run reads it) and
    // lists all of its records. A file that cannot be read lists none, and the
    // status shows the run's message.
    void load(const std::string& path);
    // Lists the records whose names or title hold text (Windows-1252 bytes),
    // whatever the letter case; all of them for an empty text.
    void search(std::string_view text);

    // "3 records"; while a search filters, "2 of 3 records" or that none
    // matches; the message when the file could not be read. With a games
    // list it adds how many records the list leaves out, and with edits how
    // many of them the records use: "3 records. 9 left out by your games
    // list. Edits: 2 used, 1 not used."
    std::string status() const;

    std::size_t record_count() const { return records_.size(); }
    std::size_t listed_count() const { return listed_.size(); }
    // The listed record at row, or null.
    const PreviewRecord* listed(std::size_t row) const;
    // How the list shows a record: all its names, then its title (its edit,
    // when it has one), and "(edited)" when either of its texts has an edit.
    std::string label(std::size_t row) const;

    // The geometry the display follows.
    void set_geometry(std::optional<RowMode> mode, int columns, bool center);
    // The display of the listed record at row, or of no record (blank rows).
    PreviewDisplay display(std::optional<std::size_t> row) const;

    // The listed record's text as the history gives it, and as the edit field
    // shows it: its edit, else that text. Empty without a record.
    std::string history_text(std::size_t row, RecordText which) const;
    std::string edit_text(std::size_t row, RecordText which) const;
    bool has_edit(std::size_t row, RecordText which) const;
    // Stores text as the edit of the listed record's history text, in the
    // edits file at once (read again first, as the user may have changed it
    // by hand), and forgets it. False when nothing changed: no edits, no
    // record, an empty text (never stored) or no edit to forget. Throws
    // FileError (the file named) when the file cannot be read or written;
    // the file is then left as it was.
    bool keep(std::size_t row, RecordText which, std::string_view text);
    bool forget(std::size_t row, RecordText which);

    // What an edit row shows for the listed record at row (none: no record
    // picked): the text to edit, whether it can be edited and kept, and
    // whether there is an edit to forget.
    struct EditRow {
        std::string text;
        bool editable = false;
        bool forgettable = false;
    };
    EditRow edit_row(std::optional<std::size_t> row, RecordText which) const;
    // Whether the edit fields are to take the texts of the record at row: it
    // is not the record they last took them from (which this notes), so that
    // a redraw for the same record (a new size, the other text kept) leaves
    // what the user is typing.
    bool refill_edit_rows(std::optional<std::size_t> row);

private:
    void count_edits();
    // keep() and forget(): change is made on the edits, read again first, with
    // the listed record's history text; then the edits are counted again.
    bool change_edit(std::size_t row, RecordText which,
                     const std::function<bool(EditStore&, const std::string&)>& change);
    std::string own_titles_status() const;

    std::vector<PreviewRecord> records_;
    const PreviewRecord* edit_rows_record_ = nullptr;  // what refill_edit_rows() last gave
    std::vector<std::size_t> listed_;
    std::string search_;
    std::string failure_;
    std::string games_path_;
    long long left_out_ = 0;  // records the games list left out
    EditStore* edits_ = nullptr;
    std::optional<RowMode> mode_ = RowMode::Two;
    int columns_ = 20;
    bool center_ = false;
};

// The status while the file is read: "Reading history.xml…", with the file's
// name (the main window shows its folder).
std::string reading_status(const std::string& path);

// The title a record is listed by: the biography line's description.
std::string record_title(std::string_view biography);

// Keys in the search field that move into the list, as in a combo box's list.
enum class SearchKey { Down, PageDown, Other };
bool moves_into_list(SearchKey key);

}  // namespace calvaro::ui
