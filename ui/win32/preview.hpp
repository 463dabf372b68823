#pragma once
// The LCD preview: a non-modal dialog that lists the records of the history
// file named in the main window (a virtual list, so that tens of thousands
// list at once) with a search field, and draws the display of the record
// picked as a dot-matrix LCD, following the main window's columns, rows and
// centring. The records, the search, the rows and their marks are ui/'s
// preview model.

#include "dialog.hpp"

#include "conversion/conversion_settings.hpp"
#include "ui/preview.hpp"

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

class PreviewDialog final : public calvaro::win32::Dialog {
public:
    // Creates the dialog, hidden, owned by owner; throws when it cannot be created.
    explicit PreviewDialog(HWND owner, HINSTANCE instance = GetModuleHandleW(nullptr));

    // Moves the dialog beside the main window, where it hides none of its
    // fields; where the screen has no room for that, over the main window but
    // clear of fields (screen coordinates), the controls that it follows.
    void place_beside(HWND main_window, const RECT& fields);
    // Reads the history file and lists its records; a file that cannot be
    // read shows the run's message.
    void load_history(const std::string& path);
    // The user's own titles: the remembered edits that the display shows and
    // that the edit rows change (null: none), and the games the next
    // load_history() keeps the records to (empty: every game).
    void set_own_titles(calvaro::EditStore* edits, const std::string& games_path);
    // A run stored answers in the edits: the marks, the status and the display follow.
    void show_edits_changed();
    // The geometry the display follows.
    void set_geometry(std::optional<calvaro::RowMode> mode, int columns, bool center);

    // What the dialog shows, for tests.
    const calvaro::ui::PreviewDisplay& shown() const { return shown_; }
    int listed_count() const;
    const std::string& status() const { return status_; }
    // The tooltip that shows a cut text whole.
    HWND tooltip() const { return tooltip_; }

private:
    static LRESULT CALLBACK search_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR owner);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    void init();
    void lay_out();
    // The least size of the dialog's frame: room for the texts' lines at its least width.
    void least_size(MINMAXINFO& limits) const;
    void set_status(const std::string& text);
    void search();
    void list_changed();
    void pick(int row);
    void show_picked();
    // The rows that edit the picked record's title and copyright text.
    void set_up_edit_rows();
    void lay_out_edit_rows(int& y, int margin, int width, int edit_height, int gap);
    void show_picked_texts();
    int picked_row() const;
    std::optional<std::size_t> picked() const;
    // Keep and Forget for a row's text (an index into kRecordTexts); Enter in
    // a row's field keeps its text.
    bool edit_command(int id);
    void keep_text(std::size_t which);
    void forget_text(std::size_t which);
    // After an edit changed: the list's mark, the status and the display.
    // After the edit row which was kept or forgotten.
    void show_edit_changed(std::size_t which);

    calvaro::ui::PreviewModel model_;
    calvaro::ui::PreviewDisplay shown_;
    std::wstring label_;  // the text of the item the list asked for last
    std::string status_;
    std::string bottom_note_;  // the note at the bottom, as the template gives it
    HWND tooltip_ = nullptr;
};
