/*
 * Lays out and drives the preview dialog: WM_INITDIALOG sets up the virtual list, the search
 * field's subclass, the tooltip and the edit rows, and each size, status or pick change runs
 * lay_out again, which stacks the search field, list, status, LCD display, cut note, edit rows and
 * bottom note down the client area. The records, search, labels, display and edits come from
 * model_; the dialog forwards user actions to it and shows what it returns. show_picked is the
 * common end of most actions: it asks the model for the picked row's display, lays out, paints the
 * panel and refreshes the edit rows.
 */
#include "preview.hpp"

#include "lcd_panel.hpp"
#include "resource.h"
#include "run_hold.hpp"
#include "text.hpp"
#include "wrapped_text.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace {

using calvaro::win32::create_tooltip;
using calvaro::win32::display_bytes;
using calvaro::win32::display_text;
using calvaro::win32::show_wrapped;
using calvaro::win32::window_text;
using calvaro::win32::wrapped_height;

// The id under which search_proc is attached to the search field.
constexpr UINT_PTR kSearchSubclass = 1;

// The dialog's least size, in dialog units, and the least heights of its list
// and of its display, in lines of text.
constexpr int kLeastWidthUnits = 200;
constexpr int kLeastHeightUnits = 160;
constexpr int kLeastListLines = 3;
constexpr int kLeastDisplayLines = 4;
// The note of cut texts keeps room for two lines, so that the display does not
// move as the records picked are cut or not.
constexpr int kCutNoteLines = 2;

// The dialog's margin, the gap between its controls and the height of a line
// of its font, in pixels.
struct Spacing {
    // All three in pixels, so they change with the dialog's font and DPI.
    int margin, gap, line;
};

// MapDialogRect turns dialog units into pixels for this dialog's font: 7 horizontal units give the
// margin, 4 vertical units the gap, and 10 vertical units a line.
Spacing spacing_of(HWND dialog)
{
    RECT unit{0, 0, 7, 4};
    MapDialogRect(dialog, &unit);
    RECT line{0, 0, 1, 10};
    MapDialogRect(dialog, &line);
    return {unit.right, unit.bottom, line.bottom};
}

// The controls of the rows that edit a record's texts, in kRecordTexts' order.
struct EditRowIds {
    int label, field, keep, forget;
};
// Sized by kRecordTexts, so index i here and in kRecordTexts name the same text, and the loops
// below walk both together.
constexpr std::array<EditRowIds, calvaro::ui::kRecordTexts.size()> kEditRows{{
    {IDC_TITLE_LABEL, IDC_TITLE_EDIT, IDC_TITLE_KEEP_BUTTON, IDC_TITLE_FORGET_BUTTON},
    {IDC_COPYRIGHT_LABEL, IDC_COPYRIGHT_EDIT, IDC_COPYRIGHT_KEEP_BUTTON, IDC_COPYRIGHT_FORGET_BUTTON},
}};

// The heights of the dialog's rows at a width, but for the list's and the
// display's, which share what is left: the texts take the height of the lines
// they wrap to, the note of cut texts at least kCutNoteLines.
struct Heights {
    int edit, status, cut, note;
    int fixed;  // all of those rows, the edit rows, the gaps and the margins
};

// Worked example: with a 16-pixel line, an edit row is 16 * 13 / 10 = 20 pixels; with a 6-pixel
// gap the two edit rows take 2 * (20 + 6) = 52 pixels of fixed.
Heights heights_at(HWND dialog, const Spacing& space, int width)
{
    Heights heights{};
    heights.edit = MulDiv(space.line, 13, 10);
    heights.status = wrapped_height(GetDlgItem(dialog, IDC_STATUS_LABEL), width);
    heights.cut = std::max(kCutNoteLines * space.line, wrapped_height(GetDlgItem(dialog, IDC_CUT_LABEL), width));
    heights.note = wrapped_height(GetDlgItem(dialog, IDC_NOTE_LABEL), width);
    // Each edit row counts its own gap, as lay_out_edit_rows advances y by edit height plus gap.
    const int edit_rows = static_cast<int>(kEditRows.size()) * (heights.edit + space.gap);
    // The five gaps follow the search field, list, status, display and cut note in lay_out's
    // stacking; the note's trailing gap is not counted.
    heights.fixed =
        heights.edit + heights.status + heights.cut + heights.note + 5 * space.gap + 2 * space.margin + edit_rows;
    return heights;
}

}  // namespace

// The LCD panel's window class is registered before create, so the display control in the
// IDD_PREVIEW template can be made with the dialog.
PreviewDialog::PreviewDialog(HWND owner, HINSTANCE instance) : Dialog(instance, "LCD preview")
{
    calvaro::win32::register_lcd_panel(instance);
    create(IDD_PREVIEW, owner);
}

// Runs once from WM_INITDIALOG; the list's single column starts 100 pixels wide and lay_out widens
// it to the list's client width.
void PreviewDialog::init()
{
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ListView_InsertColumn(list, 0, &column);
    SendDlgItemMessageW(hwnd_, IDC_SEARCH_EDIT, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(L"Search by name or title"));
    // The dialog's own pointer rides as the subclass data, which search_proc casts back to reach
    // the list and the model.
    SetWindowSubclass(GetDlgItem(hwnd_, IDC_SEARCH_EDIT), search_proc, kSearchSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    tooltip_ = create_tooltip(hwnd_);
    // Read once from the template, so each lay_out wraps the same bytes again at the current
    // width.
    bottom_note_ = display_bytes(window_text(GetDlgItem(hwnd_, IDC_NOTE_LABEL)));
    set_up_edit_rows();
    lay_out();
    show_picked();
}

void PreviewDialog::set_up_edit_rows()
{
    for (std::size_t i = 0; i < kEditRows.size(); ++i) {
        SetDlgItemTextW(hwnd_, kEditRows[i].label,
                        display_text(calvaro::ui::record_text_label(calvaro::ui::kRecordTexts[i])).c_str());
        SetDlgItemTextW(hwnd_, kEditRows[i].keep, display_text(calvaro::ui::kKeepButton).c_str());
        SetDlgItemTextW(hwnd_, kEditRows[i].forget, display_text(calvaro::ui::kForgetButton).c_str());
    }
}

// y is advanced by reference, so lay_out continues placing the bottom note below the last edit
// row.
void PreviewDialog::lay_out_edit_rows(int& y, int margin, int width, int edit_height, int gap)
{
    // The labels and buttons as wide as their texts need, so that the fields
    // keep the rest: a 20-column display's title reads whole at the default
    // size.
    RECT sizes{0, 0, 4, 26};  // a label's room after its text, a button's least width
    MapDialogRect(hwnd_, &sizes);
    const auto room = static_cast<int>(sizes.right);
    int label_width = 0, button_width = static_cast<int>(sizes.bottom);
    for (const EditRowIds& row : kEditRows) {
        label_width = std::max(label_width, calvaro::win32::text_width(GetDlgItem(hwnd_, row.label)) + room);
        for (const int button : {row.keep, row.forget})
            button_width = std::max(button_width, calvaro::win32::text_width(GetDlgItem(hwnd_, button)) + 2 * room);
    }
    // Worked example: width 400, labels 60, buttons 70 and gap 6 leave 400 - 60 - 140 - 18 = 182
    // pixels for each field; a negative rest becomes 0.
    const int field_width = std::max(0, width - label_width - 2 * button_width - 3 * gap);
    for (const EditRowIds& row : kEditRows) {
        int x = margin;
        const auto place = [&](int id, int control_width) {
            SetWindowPos(GetDlgItem(hwnd_, id), nullptr, x, y, control_width, edit_height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            x += control_width + gap;
        };
        place(row.label, label_width);
        place(row.field, field_width);
        place(row.keep, button_width);
        place(row.forget, button_width);
        y += edit_height + gap;
    }
}

void PreviewDialog::set_own_titles(calvaro::EditStore* edits, const std::string& games_path)
{
    model_.set_edits(edits);
    model_.set_games_path(games_path);
}

// The list is only invalidated: as a virtual list it asks LVN_GETDISPINFO again for each visible
// label, so the marks follow the new edits.
void PreviewDialog::show_edits_changed()
{
    model_.edits_changed();
    InvalidateRect(GetDlgItem(hwnd_, IDC_RECORD_LIST), nullptr, FALSE);
    set_status(model_.status());
    show_picked();
}

// A selection at or beyond the model's listed count gives -1, so callers never pass a row the
// model does not list.
int PreviewDialog::picked_row() const
{
    const int row = ListView_GetNextItem(GetDlgItem(hwnd_, IDC_RECORD_LIST), -1, LVNI_SELECTED);
    return row >= 0 && row < listed_count() ? row : -1;
}

std::optional<std::size_t> PreviewDialog::picked() const
{
    const int row = picked_row();
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

// The fields are rewritten only when the model says so; enabling always follows the row, so
// without a pick the fields and buttons take what edit_row gives for no row.
void PreviewDialog::show_picked_texts()
{
    const std::optional<std::size_t> row = picked();
    const bool refill = model_.refill_edit_rows(row);
    for (std::size_t i = 0; i < kEditRows.size(); ++i) {
        const calvaro::ui::PreviewModel::EditRow shown = model_.edit_row(row, calvaro::ui::kRecordTexts[i]);
        if (refill)
            SetDlgItemTextW(hwnd_, kEditRows[i].field, display_text(shown.text).c_str());
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].field), shown.editable);
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].keep), shown.editable);
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].forget), shown.forgettable);
    }
}

// Reached only for BN_CLICKED; Enter sends IDOK, which counts as Keep only while the focus is in
// that row's field. False lets handle try the other commands.
bool PreviewDialog::edit_command(int id)
{
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < kEditRows.size(); ++i) {
        const bool enter_in_field = id == IDOK && focus == GetDlgItem(hwnd_, kEditRows[i].field);
        if (id == kEditRows[i].keep || enter_in_field) {
            keep_text(i);
            return true;
        }
        if (id == kEditRows[i].forget) {
            forget_text(i);
            return true;
        }
    }
    return false;
}

// With no record picked, Keep does nothing and the field keeps its text.
void PreviewDialog::keep_text(std::size_t which)
{
    const int row = picked_row();
    if (row < 0)
        return;
    const std::string text = display_bytes(window_text(GetDlgItem(hwnd_, kEditRows[which].field)));
    model_.keep(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which], text);
    show_edit_changed(which);
}

void PreviewDialog::forget_text(std::size_t which)
{
    const int row = picked_row();
    if (row < 0)
        return;
    model_.forget(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which]);
    show_edit_changed(which);
}

// Only the picked row is redrawn, since only its mark can have changed.
void PreviewDialog::show_edit_changed(std::size_t which)
{
    const int row = picked_row();
    if (row >= 0)
        ListView_RedrawItems(GetDlgItem(hwnd_, IDC_RECORD_LIST), row, row);
    set_status(model_.status());
    show_picked();
    // The row kept or forgotten shows its edit now; the other keeps what the
    // user may be typing there.
    SetDlgItemTextW(hwnd_, kEditRows[which].field,
                    display_text(model_.edit_row(picked(), calvaro::ui::kRecordTexts[which]).text).c_str());
}

// Worked example: client height 600 and fixed 350 leave 250 shared, so the list takes 250 * 3 / 5
// = 150 pixels and the display 100.
void PreviewDialog::lay_out()
{
    RECT client;
    GetClientRect(hwnd_, &client);
    const Spacing space = spacing_of(hwnd_);
    const int width = std::max(1, static_cast<int>(client.right) - 2 * space.margin);
    // The texts wrap at the width, and each takes the height of its lines.
    HWND status = GetDlgItem(hwnd_, IDC_STATUS_LABEL);
    HWND cut = GetDlgItem(hwnd_, IDC_CUT_LABEL);
    HWND note = GetDlgItem(hwnd_, IDC_NOTE_LABEL);
    show_wrapped(status, status_, width, tooltip_);
    show_wrapped(cut, shown_.note, width, tooltip_);
    show_wrapped(note, bottom_note_, width, nullptr);
    const Heights heights = heights_at(hwnd_, space, width);
    // The list and the display share the rest, three parts to two.
    const int shared = std::max(0, static_cast<int>(client.bottom) - heights.fixed);
    const int list_height = shared * 3 / 5, panel_height = shared - list_height;
    int y = space.margin;
    const auto place = [&](int id, int height) {
        SetWindowPos(GetDlgItem(hwnd_, id), nullptr, space.margin, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        y += height + space.gap;
    };
    place(IDC_SEARCH_EDIT, heights.edit);
    place(IDC_RECORD_LIST, list_height);
    place(IDC_STATUS_LABEL, heights.status);
    place(IDC_LCD_DISPLAY, panel_height);
    place(IDC_CUT_LABEL, heights.cut);
    lay_out_edit_rows(y, space.margin, width, heights.edit, space.gap);
    place(IDC_NOTE_LABEL, heights.note);
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    RECT inside;
    GetClientRect(list, &inside);
    // The one column fills the list's client width, so labels use the whole row.
    ListView_SetColumnWidth(list, 0, inside.right);
    for (HWND text : {status, cut, note})
        InvalidateRect(text, nullptr, TRUE);
    // The display is invalidated without erasing its background.
    InvalidateRect(GetDlgItem(hwnd_, IDC_LCD_DISPLAY), nullptr, FALSE);
}

// Answers WM_GETMINMAXINFO, which can come before the controls exist; then Windows' limits stand.
void PreviewDialog::least_size(MINMAXINFO& limits) const
{
    if (GetDlgItem(hwnd_, IDC_STATUS_LABEL) == nullptr)  // not made yet
        return;
    RECT least{0, 0, kLeastWidthUnits, kLeastHeightUnits};
    MapDialogRect(hwnd_, &least);
    RECT frame, client;
    GetWindowRect(hwnd_, &frame);
    GetClientRect(hwnd_, &client);
    // The frame's border sizes, so the least client width and height can be turned into the
    // frame's.
    const int frame_width = (frame.right - frame.left) - client.right;
    const int frame_height = (frame.bottom - frame.top) - client.bottom;
    const Spacing space = spacing_of(hwnd_);
    // The texts' lines at the least width: a wider dialog needs no more of them.
    const int width = std::max(1, static_cast<int>(least.right) - frame_width - 2 * space.margin);
    // Room for the fixed rows at the least width plus three list lines and four display lines,
    // e.g. 16-pixel lines add 7 * 16 = 112 pixels.
    const int height =
        heights_at(hwnd_, space, width).fixed + (kLeastListLines + kLeastDisplayLines) * space.line + frame_height;
    // Each limit only grows: Windows' own least size and the least dialog size still hold.
    limits.ptMinTrackSize.x = std::max(static_cast<int>(limits.ptMinTrackSize.x), static_cast<int>(least.right));
    limits.ptMinTrackSize.y =
        std::max({static_cast<int>(limits.ptMinTrackSize.y), height, static_cast<int>(least.bottom)});
}

// The RECTs become position-and-size values for ui::preview_frame, with the work area of the
// monitor nearest the main window, and the frame it returns is applied as is.
void PreviewDialog::place_beside(HWND main_window, const RECT& fields)
{
    RECT main_frame, own;
    GetWindowRect(main_window, &main_frame);
    GetWindowRect(hwnd_, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main_window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    RECT smallest{0, 0, kLeastWidthUnits, kLeastHeightUnits};
    MapDialogRect(hwnd_, &smallest);
    const calvaro::ui::Rect frame = calvaro::ui::preview_frame(
        {main_frame.left, main_frame.top, main_frame.right - main_frame.left, main_frame.bottom - main_frame.top},
        {fields.left, fields.top, fields.right - fields.left, fields.bottom - fields.top},
        {own.right - own.left, own.bottom - own.top}, {smallest.right, smallest.bottom},
        {area.left, area.top, area.right - area.left, area.bottom - area.top});
    SetWindowPos(hwnd_, nullptr, frame.x, frame.y, frame.width, frame.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewDialog::set_status(const std::string& text)
{
    status_ = text;
    lay_out();
}

// The read is synchronous, so the wait cursor shows while model_.load runs and the earlier cursor
// comes back after.
void PreviewDialog::load_history(const std::string& path)
{
    set_status(calvaro::ui::reading_status(path));
    // The whole dialog, shown a moment ago, is painted with the status before
    // the read starts, so that the user sees what it reads.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HCURSOR was = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    model_.load(path);
    SetCursor(was);
    // Clearing the search lists every record.
    SetDlgItemTextW(hwnd_, IDC_SEARCH_EDIT, L"");
    search();
}

void PreviewDialog::set_geometry(std::optional<calvaro::RowMode> mode, int columns, bool center)
{
    model_.set_geometry(mode, columns, center);
    show_picked();
}

int PreviewDialog::listed_count() const
{
    return static_cast<int>(model_.listed_count());
}

// Runs on each EN_CHANGE, so the list follows every keystroke.
void PreviewDialog::search()
{
    model_.search(display_bytes(window_text(GetDlgItem(hwnd_, IDC_SEARCH_EDIT))));
    list_changed();
}

// The virtual list only learns the new count; it fetches labels as it paints. The first row is
// picked, or none when nothing is listed.
void PreviewDialog::list_changed()
{
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    ListView_SetItemCountEx(list, listed_count(), 0);
    set_status(model_.status());
    pick(listed_count() > 0 ? 0 : -1);
}

// With row -1 nothing is selected, but the display and edit rows are still refreshed for no pick.
void PreviewDialog::pick(int row)
{
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    if (row >= 0) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }
    show_picked();
}

// shown_ is stored before lay_out, which wraps its cut note, and before the panel paints it.
void PreviewDialog::show_picked()
{
    const int row = picked_row();
    shown_ = model_.display(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
    lay_out();
    calvaro::win32::show_on_lcd_panel(GetDlgItem(hwnd_, IDC_LCD_DISPLAY), shown_);
    show_picked_texts();
}

LRESULT CALLBACK PreviewDialog::search_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR owner)
{
    auto* form = reinterpret_cast<PreviewDialog*>(owner);
    // Down and PageDown move the focus into the list only when it lists something; returning 0
    // swallows the key, and every other message goes on to the edit control.
    if (message == WM_KEYDOWN) {
        const calvaro::ui::SearchKey key = wparam == VK_DOWN   ? calvaro::ui::SearchKey::Down
                                           : wparam == VK_NEXT ? calvaro::ui::SearchKey::PageDown
                                                               : calvaro::ui::SearchKey::Other;
        if (calvaro::ui::moves_into_list(key) && form->listed_count() > 0) {
            SetFocus(GetDlgItem(form->hwnd_, IDC_RECORD_LIST));
            return 0;
        }
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

INT_PTR PreviewDialog::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: init(); return TRUE;
    case WM_SIZE: lay_out(); return TRUE;
    // WM_DPICHANGED's suggested frame goes to take_suggested_frame; the resize that follows lays
    // the dialog out again.
    case WM_GETMINMAXINFO: least_size(*reinterpret_cast<MINMAXINFO*>(lparam)); return TRUE;
    case WM_DPICHANGED: {
        // The new size lays the controls out again and redraws the display at the new DPI.
        take_suggested_frame(lparam);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED && edit_command(LOWORD(wparam)))
            return TRUE;
        if (LOWORD(wparam) == IDC_SEARCH_EDIT && HIWORD(wparam) == EN_CHANGE) {
            search();
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {  // Escape and the close box hide it, but for a run
            if (!calvaro::win32::RunHold::holds(hwnd_))
                ShowWindow(hwnd_, SW_HIDE);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // A run holds the preview as it holds the main window.
        if ((wparam & 0xFFF0) == SC_CLOSE && calvaro::win32::RunHold::holds(hwnd_))
            return answer(0);
        return FALSE;
    case WM_CLOSE:
        if (!calvaro::win32::RunHold::holds(hwnd_))
            ShowWindow(hwnd_, SW_HIDE);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->idFrom != IDC_RECORD_LIST)
            return FALSE;
        if (header->code == LVN_GETDISPINFOW) {
            // The text lives in label_, a member, so the pointer handed to the list stays valid
            // after this handler returns, until the next request overwrites it.
            auto* item = reinterpret_cast<NMLVDISPINFOW*>(lparam);
            if ((item->item.mask & LVIF_TEXT) != 0 && item->item.iItem >= 0) {
                label_ = display_text(model_.label(static_cast<std::size_t>(item->item.iItem)));
                item->item.pszText = label_.data();
            }
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
            // Only a change of the selected state repaints the display; focus-only changes are
            // ignored.
            if ((change->uChanged & LVIF_STATE) != 0 && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                show_picked();
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}
