#include "preview.hpp"

#include "lcd_panel.hpp"
#include "resource.h"
#include "run_hold.hpp"
#include "text.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace {

using calvaro::win32::display_bytes;
using calvaro::win32::display_text;
using calvaro::win32::window_text;

constexpr UINT_PTR kSearchSubclass = 1;

// The controls of the rows that edit a record's texts, in kRecordTexts' order.
struct EditRowIds {
    int label, field, keep, forget;
};
constexpr std::array<EditRowIds, calvaro::ui::kRecordTexts.size()> kEditRows{{
    {IDC_TITLE_LABEL, IDC_TITLE_EDIT, IDC_TITLE_KEEP_BUTTON, IDC_TITLE_FORGET_BUTTON},
    {IDC_COPYRIGHT_LABEL, IDC_COPYRIGHT_EDIT, IDC_COPYRIGHT_KEEP_BUTTON, IDC_COPYRIGHT_FORGET_BUTTON},
}};

}  // namespace

PreviewDialog::PreviewDialog(HWND owner, HINSTANCE instance) : Dialog(instance, "LCD preview")
{
    calvaro::win32::register_lcd_panel(instance);
    create(IDD_PREVIEW, owner);
}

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
    SetWindowSubclass(GetDlgItem(hwnd_, IDC_SEARCH_EDIT), search_proc, kSearchSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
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

void PreviewDialog::lay_out_edit_rows(int& y, int margin, int width, int edit_height, int gap)
{
    RECT sizes{0, 0, 45, 40};  // the label's width, and a button's
    MapDialogRect(hwnd_, &sizes);
    const int label_width = sizes.right, button_width = sizes.bottom;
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

void PreviewDialog::show_edits_changed()
{
    model_.edits_changed();
    InvalidateRect(GetDlgItem(hwnd_, IDC_RECORD_LIST), nullptr, FALSE);
    SetDlgItemTextW(hwnd_, IDC_STATUS_LABEL, display_text(model_.status()).c_str());
    show_picked();
}

int PreviewDialog::picked_row() const
{
    const int row = ListView_GetNextItem(GetDlgItem(hwnd_, IDC_RECORD_LIST), -1, LVNI_SELECTED);
    return row >= 0 && row < listed_count() ? row : -1;
}

void PreviewDialog::show_picked_texts()
{
    const int row = picked_row();
    for (std::size_t i = 0; i < kEditRows.size(); ++i) {
        const calvaro::ui::RecordText which = calvaro::ui::kRecordTexts[i];
        const auto at = static_cast<std::size_t>(row);
        SetDlgItemTextW(hwnd_, kEditRows[i].field, row >= 0 ? display_text(model_.edit_text(at, which)).c_str() : L"");
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].field), row >= 0);
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].keep), row >= 0);
        EnableWindow(GetDlgItem(hwnd_, kEditRows[i].forget), row >= 0 && model_.has_edit(at, which));
    }
}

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

void PreviewDialog::keep_text(std::size_t which)
{
    const int row = picked_row();
    if (row < 0)
        return;
    const std::string text = display_bytes(window_text(GetDlgItem(hwnd_, kEditRows[which].field)));
    model_.keep(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which], text);
    show_edit_changed();
}

void PreviewDialog::forget_text(std::size_t which)
{
    const int row = picked_row();
    if (row < 0)
        return;
    model_.forget(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which]);
    show_edit_changed();
}

void PreviewDialog::show_edit_changed()
{
    const int row = picked_row();
    if (row >= 0)
        ListView_RedrawItems(GetDlgItem(hwnd_, IDC_RECORD_LIST), row, row);
    SetDlgItemTextW(hwnd_, IDC_STATUS_LABEL, display_text(model_.status()).c_str());
    show_picked();
}

void PreviewDialog::lay_out()
{
    RECT client;
    GetClientRect(hwnd_, &client);
    RECT unit{0, 0, 7, 4};  // the margin and the gap between controls
    MapDialogRect(hwnd_, &unit);
    const int margin = unit.right, gap = unit.bottom;
    RECT line{0, 0, 1, 10};
    MapDialogRect(hwnd_, &line);
    const int edit_height = MulDiv(line.bottom, 13, 10);
    const int text_height = line.bottom;
    const int width = client.right - 2 * margin;
    // Fixed heights: the search, the status, the note of cut texts (two lines) and the note at the bottom.
    const int fixed = edit_height + text_height + 2 * text_height + text_height + 5 * gap + 2 * margin +
                      static_cast<int>(kEditRows.size()) * (edit_height + gap);
    const int shared = std::max(0, static_cast<int>(client.bottom) - fixed);
    const int list_height = shared * 2 / 5, panel_height = shared - list_height;
    int y = margin;
    const auto place = [&](int id, int height) {
        SetWindowPos(GetDlgItem(hwnd_, id), nullptr, margin, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        y += height + gap;
    };
    place(IDC_SEARCH_EDIT, edit_height);
    place(IDC_RECORD_LIST, list_height);
    place(IDC_STATUS_LABEL, text_height);
    place(IDC_LCD_DISPLAY, panel_height);
    place(IDC_CUT_LABEL, 2 * text_height);
    lay_out_edit_rows(y, margin, width, edit_height, gap);
    place(IDC_NOTE_LABEL, text_height);
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    RECT inside;
    GetClientRect(list, &inside);
    ListView_SetColumnWidth(list, 0, inside.right);
    InvalidateRect(GetDlgItem(hwnd_, IDC_LCD_DISPLAY), nullptr, FALSE);
}

void PreviewDialog::place_beside(HWND main_window)
{
    RECT main_frame, own;
    GetWindowRect(main_window, &main_frame);
    GetWindowRect(hwnd_, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main_window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    RECT smallest{0, 0, 200, 160};
    MapDialogRect(hwnd_, &smallest);
    const calvaro::ui::Rect frame = calvaro::ui::preview_frame(
        {main_frame.left, main_frame.top, main_frame.right - main_frame.left, main_frame.bottom - main_frame.top},
        {own.right - own.left, own.bottom - own.top}, {smallest.right, smallest.bottom},
        {area.left, area.top, area.right - area.left, area.bottom - area.top});
    SetWindowPos(hwnd_, nullptr, frame.x, frame.y, frame.width, frame.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewDialog::load_history(const std::string& path)
{
    SetDlgItemTextW(hwnd_, IDC_STATUS_LABEL, display_text(calvaro::ui::reading_status(path)).c_str());
    UpdateWindow(GetDlgItem(hwnd_, IDC_STATUS_LABEL));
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

void PreviewDialog::search()
{
    model_.search(display_bytes(window_text(GetDlgItem(hwnd_, IDC_SEARCH_EDIT))));
    list_changed();
}

void PreviewDialog::list_changed()
{
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    ListView_SetItemCountEx(list, listed_count(), 0);
    SetDlgItemTextW(hwnd_, IDC_STATUS_LABEL, display_text(model_.status()).c_str());
    pick(listed_count() > 0 ? 0 : -1);
}

void PreviewDialog::pick(int row)
{
    HWND list = GetDlgItem(hwnd_, IDC_RECORD_LIST);
    if (row >= 0) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }
    show_picked();
}

void PreviewDialog::show_picked()
{
    const int row = ListView_GetNextItem(GetDlgItem(hwnd_, IDC_RECORD_LIST), -1, LVNI_SELECTED);
    shown_ = model_.display(row >= 0 && row < listed_count() ? std::optional<std::size_t>(static_cast<std::size_t>(row))
                                                             : std::nullopt);
    SetDlgItemTextW(hwnd_, IDC_CUT_LABEL, display_text(shown_.note).c_str());
    calvaro::win32::show_on_lcd_panel(GetDlgItem(hwnd_, IDC_LCD_DISPLAY), shown_);
    show_picked_texts();
}

LRESULT CALLBACK PreviewDialog::search_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR owner)
{
    auto* form = reinterpret_cast<PreviewDialog*>(owner);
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
            auto* item = reinterpret_cast<NMLVDISPINFOW*>(lparam);
            if ((item->item.mask & LVIF_TEXT) != 0 && item->item.iItem >= 0) {
                label_ = display_text(model_.label(static_cast<std::size_t>(item->item.iItem)));
                item->item.pszText = label_.data();
            }
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
            if ((change->uChanged & LVIF_STATE) != 0 && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                show_picked();
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}
