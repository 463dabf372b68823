/*
 * Holds the records read from a history file, the indices of those a search lists, and a pointer
 * to the edit store that the model does not own. Every row passed in is a position among the
 * listed records, which listed() turns into a record. load() refills the records, filtered by an
 * optional games list, then counts the edits again and lists all records. keep() and forget() read
 * the store again before changing it and count afterwards. display() fits the picked record with
 * fit_entry and notes cut texts and rows wider than the display.
 */
#include "preview.hpp"

#include "base/text.hpp"
#include "conversion/history/history_input.hpp"
#include "conversion/history/history_records.hpp"
#include "conversion/history/record_reading.hpp"
#include "conversion/layout/display.hpp"
#include "conversion/run/run.hpp"
#include "conversion/titles/edit_store.hpp"
#include "conversion/titles/games_list.hpp"
#include "messages.hpp"
#include "text_fit.hpp"

#include <algorithm>

namespace calvaro::ui {

namespace {

// The singular is used only for exactly one: 0 gives "0 records", 1 gives "1 record".
std::string records_text(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// "1", "1 and 2", "1, 2 and 4".
std::string listed_numbers(const std::vector<std::size_t>& numbers)
{
    std::string text;
    // A separator goes before each number after the first: " and " before the last, ", "
    // otherwise. For {1, 2, 4}, i=1 adds ", " and i=2 adds " and ". An empty vector gives an empty
    // string.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string cut_note(const FittedEntry& entry)
{
    // Both cuts are checked first, so that two cuts make one sentence rather than two.
    if (entry.desc_cut() && entry.copyright_cut())
        return "The title and the copyright text are cut to fit (marked).";
    if (entry.desc_cut())
        return "The title is cut to fit (marked).";
    if (entry.copyright_cut())
        return "The copyright text is cut to fit (marked).";
    return {};
}

std::string wider_note(const std::vector<bool>& wider)
{
    // Turns the per-row flags into 1-based row numbers: {false, true, false, true} gives "Rows 2
    // and 4 are wider than the display (marked)."
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < wider.size(); ++i)
        if (wider[i])
            rows.push_back(i + 1);
    if (rows.empty())
        return {};
    return (rows.size() == 1 ? "Row " : "Rows ") + listed_numbers(rows) + (rows.size() == 1 ? " is" : " are") +
           " wider than the display (marked).";
}

}  // namespace

std::string reading_status(const std::string& path)
{
    return "Reading " + printable(file_name_part(path)) + kEllipsis;
}

std::string record_title(std::string_view biography)
{
    return std::string(split_biography(biography).GameDesc);
}

void PreviewModel::set_games_path(std::string path)
{
    games_path_ = std::move(path);
}

void PreviewModel::set_edits(EditStore* edits)
{
    edits_ = edits;  // counted by the load that follows
}

void PreviewModel::edits_changed()
{
    // Unlike set_edits(), which waits for the next load, this counts at once.
    count_edits();
    edit_rows_record_ = nullptr;  // the edit rows show the edits as they are now
}

void PreviewModel::load(const std::string& path)
{
    // Everything from the previous file is reset first, so that a failure leaves no stale records
    // or counts behind.
    records_.clear();
    edit_rows_record_ = nullptr;
    failure_.clear();
    left_out_ = 0;
    const RunOptions window_rules;  // a regular file, read as a run reads it
    std::optional<GamesList> games;
    std::string games_refused;
    if (!games_path_.empty())
        games_refused = games_refusal(games_path_, games.emplace());
    // The history file's refusal is checked first, so its message wins over the games list's.
    if (const std::string refusal = history_refusal(path, window_rules); !refusal.empty()) {
        failure_ = refusal;
    } else if (!games_refused.empty()) {
        failure_ = printable_lines(games_refused);
    } else {
        try {
            HistoryInput input(path);
            read_records(input, window_rules.encoding, input.name(),
                         [this, &games](const NameList& names, const std::string& line) {
                             // A record is left out only when a games list is set and holds none
                             // of its names.
                             if (games && !games->holds_any(names))
                                 ++left_out_;
                             else
                                 records_.push_back({std::string(names.joined()), line});
                         });
            input.close();
        } catch (const FileError& error) {
            failure_ = with_full_stop(printable_lines(error.what()));
            // Records read before the error are dropped, so a failed file lists none.
            records_.clear();
        }
    }
    // Counting and search({}) run on every path, so a failure also clears the search and the
    // listed rows.
    count_edits();
    search({});
}

void PreviewModel::count_edits()
{
    if (edits_ == nullptr)
        return;
    // Counted over the records listed without a search, as a run counts over
    // the entries it writes, with the run's own replacement.
    edits_->start_counting();
    // The result in replaced is dropped after each record; the loop exists for the store's
    // counting.
    for (const PreviewRecord& record : records_) {
        BiographyView bio = split_biography(record.biography);
        FromEdits replaced;
        use_edits(*edits_, bio, replaced);
    }
}

std::string PreviewModel::history_text(std::size_t row, RecordText which) const
{
    const PreviewRecord* record = listed(row);
    if (record == nullptr)
        return {};
    const BiographyView bio = split_biography(record->biography);
    return std::string(which == RecordText::Title ? bio.GameDesc : bio.GameCopyright);
}

bool PreviewModel::has_edit(std::size_t row, RecordText which) const
{
    // The listed() check keeps a missing record from looking up an edit of the empty text.
    return edits_ != nullptr && listed(row) != nullptr && edits_->find(history_text(row, which)).has_value();
}

std::string PreviewModel::edit_text(std::size_t row, RecordText which) const
{
    const std::string original = history_text(row, which);
    const auto edit = edits_ != nullptr ? edits_->find(original) : std::nullopt;
    return edit ? std::string(*edit) : original;
}

PreviewModel::EditRow PreviewModel::edit_row(std::optional<std::size_t> row, RecordText which) const
{
    // No row, or a row past the listed records, gives a field that is empty, not editable and not
    // forgettable.
    if (!row || listed(*row) == nullptr)
        return {};
    return {edit_text(*row, which), true, has_edit(*row, which)};
}

bool PreviewModel::refill_edit_rows(std::optional<std::size_t> row)
{
    const PreviewRecord* record = row ? listed(*row) : nullptr;
    // exchange stores the new record and returns the old one. Picking row 3 twice gives true, then
    // false. No record always gives true, so the fields are cleared. The stored pointer points
    // into records_, which is why load() and edits_changed() reset it.
    return std::exchange(edit_rows_record_, record) != record || record == nullptr;
}

bool PreviewModel::keep(std::size_t row, RecordText which, std::string_view text)
{
    // An empty text is refused before the store is touched, so the file is not read.
    if (text.empty())
        return false;
    return change_edit(row, which,
                       [text](EditStore& edits, const std::string& original) { return edits.keep(original, text); });
}

bool PreviewModel::forget(std::size_t row, RecordText which)
{
    return change_edit(
        row, which, [](EditStore& edits, const std::string& original) { return edits.forget(original); });
}

bool PreviewModel::change_edit(std::size_t row, RecordText which,
                               const std::function<bool(EditStore&, const std::string&)>& change)
{
    if (edits_ == nullptr || listed(row) == nullptr)
        return false;
    const std::string original = history_text(row, which);
    // The store is read again before the change, so that edits made to the file by hand are kept.
    edits_->load();
    const bool changed = change(*edits_, original);
    // If change throws, this count is skipped and the exception reaches the caller.
    count_edits();
    return changed;
}

void PreviewModel::search(std::string_view text)
{
    // The search text is folded once and compared with holds_folded. An empty folded text lists
    // every record, in file order.
    search_ = folded(text);
    listed_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const PreviewRecord& r = records_[i];
        if (search_.empty() || holds_folded(r.names, search_) || holds_folded(record_title(r.biography), search_))
            listed_.push_back(i);
    }
}

std::string PreviewModel::status() const
{
    if (!failure_.empty())
        return failure_;
    std::string status;
    if (search_.empty())
        status = records_text(records_.size());
    else if (listed_.empty())
        status = "No record matches.";
    else
        status = std::to_string(listed_.size()) + " of " + records_text(records_.size());
    const std::string own_titles = own_titles_status();
    // own_titles starts with a space. "3 records" becomes "3 records. 9 left out…", while "No
    // record matches." keeps its single stop. Each branch above leaves status non-empty, so back()
    // is valid.
    if (!own_titles.empty() && status.back() != '.')
        status += '.';
    return status + own_titles;
}

std::string PreviewModel::own_titles_status() const
{
    // Appended piece by piece: GCC 12 warns wrongly of an overlapping copy
    // in " " + std::to_string(...) at -O2.
    std::string status;
    // The left-out count is shown whenever a games path is set, even when it is 0.
    if (!games_path_.empty())
        status.append(" ").append(std::to_string(left_out_)).append(" left out by your games list.");
    if (edits_ != nullptr && !edits_->empty())
        status.append(" Edits: ")
            .append(std::to_string(edits_->used()))
            .append(" used, ")
            .append(std::to_string(edits_->not_used()))
            .append(" not used.");
    return status;
}

const PreviewRecord* PreviewModel::listed(std::size_t row) const
{
    // listed_ holds indices into records_; the pointer points into records_, which load() clears.
    return row < listed_.size() ? &records_[listed_[row]] : nullptr;
}

std::string PreviewModel::label(std::size_t row) const
{
    const PreviewRecord* r = listed(row);
    if (r == nullptr)
        return {};
    const bool edited = has_edit(row, RecordText::Title) || has_edit(row, RecordText::Copyright);
    // Names and title are separated by three spaces. For example: "a,b   Title   (edited)".
    return r->names + "   " + edit_text(row, RecordText::Title) + (edited ? "   (edited)" : "");
}

// These values are only stored; they take effect on the next display().
void PreviewModel::set_geometry(std::optional<RowMode> mode, int columns, bool center)
{
    mode_ = mode;
    columns_ = columns;
    center_ = center;
}

PreviewDisplay PreviewModel::display(std::optional<std::size_t> row) const
{
    PreviewDisplay shown;
    // A refused geometry fills only the message and leaves the rows empty.
    if (const auto refusal = geometry_refusal(mode_, columns_)) {
        shown.message = *refusal;
        return shown;
    }
    const DisplayGeometry geometry{*mode_, columns_, center_};
    const PreviewRecord* record = row ? listed(*row) : nullptr;
    FittedEntry entry;
    fit_entry(record != nullptr ? std::string_view(record->biography) : std::string_view(), geometry, entry, nullptr,
              {}, edits_);
    // Without a record, the fitting still runs, on an empty biography, and its fitted rows are
    // then dropped, so no record's text is shown.
    if (record == nullptr)
        entry.rows = {};
    std::vector<bool> wider;
    // rows, marked and wider are filled in step, so the same index refers to the same display row.
    for (DisplayRow& shown_row : display_rows(entry, geometry)) {
        shown.rows.push_back(std::move(shown_row.text));
        shown.marked.push_back(shown_row.marked());
        wider.push_back(shown_row.wider);
    }
    const std::string cut = cut_note(entry), too_wide = wider_note(wider);
    // The two notes are joined by a space only when both are present.
    shown.note = cut.empty() || too_wide.empty() ? cut + too_wide : cut + " " + too_wide;
    return shown;
}

bool moves_into_list(SearchKey key)
{
    // Only Down and PageDown move into the list; every other key stays in the search field.
    return key == SearchKey::Down || key == SearchKey::PageDown;
}

}  // namespace calvaro::ui
