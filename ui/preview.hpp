#pragma once
// The LCD preview, with no toolkit: the records of the history file named in
// the main window, a search over their names and titles, and the display of
// the record picked, fitted by the run's own code to the main window's
// columns, rows and centring. Rows that hold a cut text, or a text wider than
// the display, are marked.

#include "placement.hpp"

#include "conversion/conversion_settings.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro::ui {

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
    // Reads the history file (either form, as a stream, as a run reads it) and
    // lists all of its records. A file that cannot be read lists none, and the
    // status shows the run's message.
    void load(const std::string& path);
    // Lists the records whose names or title hold text (Windows-1252 bytes),
    // whatever the letter case; all of them for an empty text.
    void search(std::string_view text);

    // "3 records"; while a search filters, "2 of 3 records" or that none
    // matches; the message when the file could not be read.
    std::string status() const;

    std::size_t record_count() const { return records_.size(); }
    std::size_t listed_count() const { return listed_.size(); }
    // The listed record at row, or null.
    const PreviewRecord* listed(std::size_t row) const;
    // How the list shows a record: all its names, then its title.
    std::string label(std::size_t row) const;

    // The geometry the display follows.
    void set_geometry(std::optional<RowMode> mode, int columns, bool center);
    // The display of the listed record at row, or of no record (blank rows).
    PreviewDisplay display(std::optional<std::size_t> row) const;

private:
    std::vector<PreviewRecord> records_;
    std::vector<std::size_t> listed_;
    std::string search_;
    std::string failure_;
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
