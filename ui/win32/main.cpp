/*
 * Runs the program's main dialog as a Win32 layer over logic_, which loads and keeps the settings,
 * answers drops and closing, and starts runs. The controls show wide text, while hist_path_,
 * lcd_path_ and games_path_ keep the ANSI bytes that field_values hands on, so a browsed path is
 * taken only once it converts. Commands, notifications and the columns field's subclass all lead
 * into small member functions. Every change to the LCD size also goes to the preview dialog, which
 * is made on first use. The methods from show_message to keep_alive are not called by this file's
 * own handlers.
 */
#include "main.hpp"

#include "folder_dialog.hpp"
#include "info.hpp"
#include "message_box.hpp"
#include "resource.h"
#include "run_hold.hpp"
#include "text.hpp"

#include "base/temporary_path.hpp"

#include <commctrl.h>
#include <commdlg.h>

#include <array>
#include <stdexcept>
#include <vector>

#include <shellapi.h>

namespace {

using calvaro::TextField;
using calvaro::win32::display_bytes;
using calvaro::win32::display_text;
using calvaro::win32::window_text;

// Id of the columns field's subclass; SetWindowSubclass tells a window's subclasses apart by their
// procedure and this id.
constexpr UINT_PTR kColumnFieldSubclass = 1;

// Maps a text field to its edit control; Shared, and any value the switch does not name, falls
// through to the delimiter edit.
int control_of(TextField field)
{
    switch (field) {
    case TextField::HistPath: return IDC_HISTORY_PATH_EDIT;
    case TextField::LCDPath: return IDC_LIST_PATH_EDIT;
    case TextField::Header: return IDC_HEADER_EDIT;
    case TextField::Footer: return IDC_FOOTER_EDIT;
    case TextField::DefPre: return IDC_PRE_INFO_EDIT;
    case TextField::DefPost: return IDC_POST_INFO_EDIT;
    case TextField::Shared: break;
    }
    return IDC_DELIMITER_EDIT;
}

// The user's decimal separator, which the column field takes too.
std::u32string decimal_separator()
{
    wchar_t separator[8] = L".";
    // Eight wide characters hold the separator and its terminator; the result is widened one
    // wchar_t at a time into UTF-32 for column_accepts_typed.
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    std::u32string text;
    for (const wchar_t* c = separator; *c != L'\0'; ++c)
        text.push_back(static_cast<char32_t>(*c));
    return text;
}

// A filter as the file dialogs take it: "History files (*.dat;*.xml)\0*.dat;*.xml\0...\0".
std::wstring filter_text(const std::vector<calvaro::ui::FileFilter>& filters)
{
    using calvaro::ui::FileDialogStyle;
    std::wstring text;
    for (const calvaro::ui::FileFilter& filter : filters)
        text += calvaro::win32::from_utf8(calvaro::ui::filter_label(filter, FileDialogStyle::Windows)) + L'\0' +
                calvaro::win32::from_utf8(calvaro::ui::filter_patterns(filter, FileDialogStyle::Windows)) + L'\0';
    // Each filter adds its label and its patterns, each ending in a NUL, and the last extra NUL
    // ends the list: two filters give label1\0patterns1\0label2\0patterns2\0\0.
    return text + L'\0';
}

// Frees a drop's memory whatever happens, as the system asks.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : drop_(drop) {}
    ~DropHandle() { DragFinish(drop_); }
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;

    std::vector<std::wstring> paths() const
    {
        std::vector<std::wstring> paths;
        // 0xFFFFFFFF as the index asks for the number of dropped files instead of a name.
        const UINT count = DragQueryFileW(drop_, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // With a null buffer the call returns the name's length without its terminator, so one
            // more is allocated; the copy's returned length then trims that NUL, for example 8 for
            // C:\a.dat in a buffer of 9.
            std::wstring path(DragQueryFileW(drop_, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop_, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(std::move(path));
        }
        return paths;
    }

private:
    HDROP drop_;
};

}  // namespace

MainWindow::MainWindow(calvaro::SettingsFiles settings_files, HINSTANCE instance,
                       calvaro::win32::EndsProgram ends_program)
    : Dialog(instance, "main window"), ends_program_(ends_program), prompt_dialog_(instance),
      logic_(*this, std::move(settings_files))
{
    // Creating the dialog sends WM_INITDIALOG, which reaches init and then logic_.load(), so
    // logic_ and the other members must be built before this call.
    create(IDD_MAIN, nullptr);
}

MainWindow::~MainWindow()
{
    // The preview was made with this window as its owner; it is freed while its owner still
    // exists.
    preview_dialog_.reset();
    // The window goes before the icons that it shows.
    destroy();
    for (HICON icon : {big_icon_, small_icon_})
        if (icon != nullptr)
            DestroyIcon(icon);
}

void MainWindow::set_look()
{
    start_picture_.set(GetDlgItem(hwnd_, IDC_START_BUTTON), instance_, IDI_START, true);
    about_picture_.set(GetDlgItem(hwnd_, IDC_ABOUT_BUTTON), instance_, IDI_ABOUT, false);
    preview_picture_.set(GetDlgItem(hwnd_, IDC_PREVIEW_BUTTON), instance_, IDI_PREVIEW, true);
    // Sizes scale from 96 DPI: at 144 DPI the big icon is MulDiv(32, 144, 96) = 48 pixels and the
    // small one 24.
    const int dpi = calvaro::win32::dpi_of_window(hwnd_);
    const auto icon = [&](int size) {
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_CALVARO), IMAGE_ICON,
                                             MulDiv(size, dpi, 96), MulDiv(size, dpi, 96), 0));
    };
    // The new icons are in place before the old ones go: the window never
    // holds a destroyed one.
    HICON large_icon = icon(32), small_icon = icon(16);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
    for (HICON old : {big_icon_, small_icon_})
        if (old != nullptr)
            DestroyIcon(old);
    big_icon_ = large_icon;
    small_icon_ = small_icon;
    for (const int id : {IDC_PROGRESS_WHAT_LABEL, IDC_PROGRESS_COUNT_LABEL})
        calvaro::win32::keep_bold(GetDlgItem(hwnd_, id));
}

void MainWindow::init()
{
    // The rows combo must have its items before load_settings selects one by index.
    for (const char* item : calvaro::ui::kRowItems)
        SendDlgItemMessageW(hwnd_, IDC_ROWS_COMBO, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(display_text(item).c_str()));
    SetWindowTextW(hwnd_, display_text(calvaro::ui::kMainWindowCaption).c_str());
    SetDlgItemTextW(hwnd_, IDC_ABOUT_BUTTON, L"");  // a picture only
    // What the games row's empty field means.
    SendDlgItemMessageW(hwnd_, IDC_GAMES_PATH_EDIT, EM_SETCUEBANNER, TRUE,
                        reinterpret_cast<LPARAM>(display_text(calvaro::ui::kEveryGame).c_str()));
    // The games list's Browse opens a menu: it shows the arrow of one, and
    // the whole button opens it.
    BUTTON_SPLITINFO split{};
    split.mask = BCSIF_STYLE;
    split.uSplitStyle = BCSS_NOSPLIT;
    SendDlgItemMessageW(hwnd_, IDC_BROWSE_GAMES_BUTTON, BCM_SETSPLITINFO, 0, reinterpret_cast<LPARAM>(&split));
    set_look();
    // The arrows step the number themselves: their own position is never used.
    SendDlgItemMessageW(hwnd_, IDC_COLUMNS_ARROWS, UDM_SETRANGE32, 0, 1000);
    // The position starts at 500, midway in the range, and handle refuses every UDN_DELTAPOS, so
    // it stays there.
    SendDlgItemMessageW(hwnd_, IDC_COLUMNS_ARROWS, UDM_SETPOS32, 0, 500);
    // The subclass gets this window as its reference data and column_field_proc casts it back, so
    // the field must not outlive this object.
    SetWindowSubclass(GetDlgItem(hwnd_, IDC_COLUMNS_SPIN), column_field_proc, kColumnFieldSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    // A history file can be dropped on the window, from Explorer.
    DragAcceptFiles(hwnd_, TRUE);
    // Settings are loaded last, once every control they fill is ready.
    load_settings();
}

INT_PTR MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        init();
        // The first field has the focus, its path shown whole rather than selected.
        HWND first = GetDlgItem(hwnd_, IDC_HISTORY_PATH_EDIT);
        SetFocus(first);
        SendMessageW(first, EM_SETSEL, 0, 0);
        // FALSE keeps the focus set above; TRUE would let the dialog manager move it to a control
        // of its own choice.
        return FALSE;
    }
    // A handled command gives TRUE; field notifications give FALSE, so the dialog's default
    // processing still sees them.
    case WM_COMMAND: return command(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
    case WM_DROPFILES: take_drop(reinterpret_cast<HDROP>(wparam)); return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->idFrom == IDC_COLUMNS_ARROWS && header->code == UDN_DELTAPOS) {
            const auto* change = reinterpret_cast<const NMUPDOWN*>(lparam);
            // Only the sign of iDelta counts: a delta of +3 still steps the number once.
            step_columns(change->iDelta > 0 ? 1 : -1);
            SetFocus(GetDlgItem(hwnd_, IDC_COLUMNS_SPIN));
            return answer(TRUE);  // the arrows keep their own position
        }
        // The games list's Browse: Windows tells of a click on it so.
        if (header->idFrom == IDC_BROWSE_GAMES_BUTTON && header->code == BCN_DROPDOWN) {
            browse_games();
            return TRUE;
        }
        return FALSE;
    }
    // The low four bits of wparam are used by the system, hence the 0xFFF0 mask before comparing
    // with SC_CLOSE.
    case WM_SYSCOMMAND:
        // A run holds the window until it ends.
        if ((wparam & 0xFFF0) == SC_CLOSE && running())
            return answer(0);
        return FALSE;
    // TRUE is returned either way, so the window is destroyed only when save_before_close agrees;
    // otherwise it stays open.
    case WM_CLOSE:
        if (save_before_close())
            DestroyWindow(hwnd_);
        return TRUE;
    case WM_QUERYENDSESSION: {
        // The logic's SessionEnd answer decides whether Windows may end the session now.
        const bool allow = logic_.session_end(field_values(), true) == calvaro::ui::SessionEnd::Allow;
        return answer(allow ? TRUE : FALSE);
    }
    // A nonzero wparam means the session really ends; zero means it was cancelled, and nothing is
    // removed.
    case WM_ENDSESSION:
        // The session ends now, whatever the window answered: Windows may end the
        // program at any moment from here on, so a run's temporary file goes first.
        if (wparam)
            calvaro::remove_pending_temporary_files();
        return TRUE;
    case WM_DPICHANGED: {
        // The dialog's own font and controls are scaled by Windows; the
        // pictures and the icons are made again at the new DPI, and the bold
        // texts take the new font in bold (also when Windows gives it them later).
        take_suggested_frame(lparam);
        set_look();
        return TRUE;
    }
    case WM_DESTROY:
        // Only a window that ends the program posts the quit message that stops the message loop.
        if (ends_program_ == calvaro::win32::EndsProgram::Yes)
            PostQuitMessage(0);
        return FALSE;
    }
    return FALSE;
}

bool MainWindow::command(int id, int code)
{
    switch (id) {
    case IDC_BROWSE_HISTORY_BUTTON: browse_history(); return true;
    case IDC_BROWSE_LIST_BUTTON: browse_list(); return true;
    case IDC_BROWSE_GAMES_BUTTON: browse_games(); return true;
    case IDC_START_BUTTON: start_run(); return true;
    case IDC_ABOUT_BUTTON: show_program_info(); return true;
    case IDC_PREVIEW_BUTTON: show_preview(); return true;
    case IDC_COLUMNS_SPIN:
        if (code == EN_KILLFOCUS)
            column_field_left();
        else if (code == EN_CHANGE)
            columns_changed();
        return false;
    case IDC_ROWS_COMBO:
        if (code == CBN_SELCHANGE)
            show_geometry_in_preview();
        return false;
    case IDC_CENTER_CHECK:
        if (code == BN_CLICKED)
            show_geometry_in_preview();
        return false;
    case IDCANCEL:
        // Escape is MAME's exit key and often a cabinet button: it closes nothing.
        return true;
    }
    return false;
}

LRESULT CALLBACK MainWindow::column_field_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                               DWORD_PTR owner)
{
    // owner is the this pointer given to SetWindowSubclass in init.
    auto* window = reinterpret_cast<MainWindow*>(owner);
    // Up and Down step the number as the arrows do and are swallowed, so the edit never sees them.
    if (message == WM_KEYDOWN && (wparam == VK_UP || wparam == VK_DOWN)) {
        window->step_columns(wparam == VK_UP ? 1 : -1);
        return 0;
    }
    // The separator is read again for each typed character, so a change to the user's locale
    // applies at once; a refused character beeps and never reaches the edit.
    if (message == WM_CHAR && !calvaro::ui::column_accepts_typed(static_cast<char32_t>(wparam), decimal_separator())) {
        MessageBeep(MB_OK);
        return 0;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

void MainWindow::step_columns(int steps)
{
    HWND field = GetDlgItem(hwnd_, IDC_COLUMNS_SPIN);
    const std::string now = display_bytes(window_text(field));
    // Setting the text makes the edit send EN_CHANGE, which reaches columns_changed and so the
    // logic and the preview.
    SetWindowTextW(field, display_text(calvaro::ui::stepped_column_text(now, steps)).c_str());
}

void MainWindow::columns_changed()
{
    logic_.columns_changed(display_bytes(window_text(GetDlgItem(hwnd_, IDC_COLUMNS_SPIN))));
    show_geometry_in_preview();
}

void MainWindow::column_field_left()
{
    // Only leaving for another control of this window counts; a message box or
    // another program taking the focus leaves the text as it is.
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(hwnd_, focus))
        return;
    HWND field = GetDlgItem(hwnd_, IDC_COLUMNS_SPIN);
    // column_text_on_leave gives text only when the shown number is to be rewritten; otherwise the
    // field keeps what it shows.
    if (const auto shown = calvaro::ui::column_text_on_leave(display_bytes(window_text(field))))
        SetWindowTextW(field, display_text(*shown).c_str());
}

calvaro::ui::FieldValues MainWindow::field_values() const
{
    calvaro::ui::FieldValues values;
    // The history and list paths come from the members that hold their ANSI bytes, not from the
    // edits, which show them as wide text.
    for (const TextField field : calvaro::ui::kTextFields)
        if (field == TextField::HistPath)
            values.text(field) = hist_path_;
        else if (field == TextField::LCDPath)
            values.text(field) = lcd_path_;
        else
            values.text(field) = display_bytes(window_text(GetDlgItem(hwnd_, control_of(field))));
    values.columns = display_bytes(window_text(GetDlgItem(hwnd_, IDC_COLUMNS_SPIN)));
    // CB_GETCURSEL gives -1 (CB_ERR) when no row is selected, and that value is passed on
    // unchanged.
    values.row_index = static_cast<int>(SendDlgItemMessageW(hwnd_, IDC_ROWS_COMBO, CB_GETCURSEL, 0, 0));
    values.center = IsDlgButtonChecked(hwnd_, IDC_CENTER_CHECK) == BST_CHECKED;
    values.prompt = IsDlgButtonChecked(hwnd_, IDC_PROMPT_LONG_TEXT_CHECK) == BST_CHECKED;
    values.games_path = games_path_;
    return values;
}

void MainWindow::set_field_values(const calvaro::ui::FieldValues& values)
{
    // The members are set first; the edits then show the paths through path_text and the other
    // fields through display_text.
    hist_path_ = values.text(TextField::HistPath);
    lcd_path_ = values.text(TextField::LCDPath);
    for (const TextField field : calvaro::ui::kTextFields) {
        const bool path = field == TextField::HistPath || field == TextField::LCDPath;
        const std::string& text = values.text(field);
        SetDlgItemTextW(hwnd_, control_of(field),
                        (path ? calvaro::win32::path_text(text) : display_text(text)).c_str());
    }
    SetDlgItemTextW(hwnd_, IDC_COLUMNS_SPIN, display_text(values.columns).c_str());
    SendDlgItemMessageW(hwnd_, IDC_ROWS_COMBO, CB_SETCURSEL, static_cast<WPARAM>(values.row_index), 0);
    CheckDlgButton(hwnd_, IDC_CENTER_CHECK, values.center ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, IDC_PROMPT_LONG_TEXT_CHECK, values.prompt ? BST_CHECKED : BST_UNCHECKED);
    games_path_ = values.games_path;
    SetDlgItemTextW(hwnd_, IDC_GAMES_PATH_EDIT, calvaro::win32::path_text(games_path_).c_str());
}

std::optional<std::string> MainWindow::ansi_path(const std::wstring& path)
{
    // path_bytes yields nothing when the path has no exact form in the ANSI code page; the user is
    // told, and the caller gets nullopt.
    auto bytes = calvaro::win32::path_bytes(path);
    if (!bytes) {
        // The engine opens files with the ANSI functions: such a path would open another file, or none.
        calvaro::win32::MessageBoxes::show_unicode(hwnd_, calvaro::ui::MessageKind::Error,
                                                   calvaro::ui::path_outside_code_page(calvaro::win32::utf8(path)));
    }
    return bytes;
}

bool MainWindow::take_browsed_path(TextField field, const std::wstring& path)
{
    const auto bytes = ansi_path(path);
    if (!bytes)
        return false;
    (field == TextField::HistPath ? hist_path_ : lcd_path_) = *bytes;
    // Callers pass only HistPath or LCDPath; any field but HistPath is stored in lcd_path_ just
    // above, and the edit shows the path as browsed, not as converted.
    SetDlgItemTextW(hwnd_, control_of(field), path.c_str());
    // Only a history path is reported to the browse logic, once the member and the edit hold it.
    if (field == TextField::HistPath)
        logic_.browse().history_chosen(*bytes);
    return true;
}

void MainWindow::take_drop(HDROP drop)
{
    std::vector<std::wstring> paths;
    {
        // The handle lives in its own scope, so DragFinish frees the drop before any message box
        // is shown.
        const DropHandle handle(drop);
        paths = handle.paths();
    }
    std::vector<calvaro::ui::DroppedPath> dropped;
    for (const std::wstring& path : paths) {
        // A path whose attributes cannot be read counts as not a folder.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        dropped.push_back({calvaro::win32::utf8(path),
                           attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    }
    // answer_drop is told whether a run is under way; this method only carries out its answer.
    const calvaro::ui::DropAnswer answer = calvaro::ui::answer_drop(dropped, running());
    if (answer.action == calvaro::ui::DropAction::TakeHistoryPath)
        take_browsed_path(TextField::HistPath, paths.front());
    else if (answer.action == calvaro::ui::DropAction::Refuse)
        calvaro::win32::MessageBoxes::show_unicode(hwnd_, calvaro::ui::MessageKind::Error, answer.message);
}

void MainWindow::load_settings()
{
    set_field_values(logic_.load());
}

bool MainWindow::save_before_close()
{
    // Closing goes ahead only when close_query returns true for the current field values.
    return logic_.close_query(field_values());
}

void MainWindow::browse_history()
{
    browse_into(TextField::HistPath, logic_.browse().for_history(hist_path_));
}

void MainWindow::browse_list()
{
    browse_into(TextField::LCDPath, logic_.browse().for_list(lcd_path_));
}

bool MainWindow::take_browsed_games_path(const std::wstring& path)
{
    const auto bytes = ansi_path(path);
    if (!bytes)
        return false;
    games_path_ = *bytes;
    SetDlgItemTextW(hwnd_, IDC_GAMES_PATH_EDIT, path.c_str());
    return true;
}

void MainWindow::browse_games()
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        throw std::runtime_error("The games list's menu could not be made");
    // Command ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is
    // picked; the third item, id 3, maps back to kGamesMenu[2].
    for (std::size_t i = 0; i < calvaro::ui::kGamesMenu.size(); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, display_text(calvaro::ui::kGamesMenu[i].label).c_str());
    // Below the button, as a drop-down button's menu opens.
    RECT button{};
    GetWindowRect(GetDlgItem(hwnd_, IDC_BROWSE_GAMES_BUTTON), &button);
    const auto picked = static_cast<std::size_t>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                                button.left, button.bottom, 0, hwnd_, nullptr));
    // The menu is freed before the choice opens any dialog.
    DestroyMenu(menu);
    if (picked >= 1 && picked <= calvaro::ui::kGamesMenu.size())
        browse_games(calvaro::ui::kGamesMenu[picked - 1].choice);
}

void MainWindow::browse_games(calvaro::ui::GamesChoice choice)
{
    switch (choice) {
    case calvaro::ui::GamesChoice::EveryGame:
        // Every game is kept as an empty path and shown as an empty field, which displays the cue
        // banner set in init.
        games_path_.clear();
        SetDlgItemTextW(hwnd_, IDC_GAMES_PATH_EDIT, L"");
        return;
    case calvaro::ui::GamesChoice::TextFile:
        if (const auto file = ask_for_file(logic_.browse().for_games_file(games_path_)))
            take_browsed_games_path(*file);
        return;
    case calvaro::ui::GamesChoice::Folder: {
        // The request's folder and file name become the folder dialog's start folder and offered
        // name.
        const calvaro::ui::BrowseRequest request = logic_.browse().for_games_folder(games_path_);
        if (const auto folder = calvaro::win32::pick_folder(hwnd_, calvaro::win32::path_text(request.folder),
                                                            calvaro::win32::path_text(request.file_name)))
            take_browsed_games_path(*folder);
        return;
    }
    }
}

void MainWindow::browse_into(TextField field, const calvaro::ui::BrowseRequest& request)
{
    if (const auto file = ask_for_file(request))
        take_browsed_path(field, *file);
}

std::optional<std::wstring> MainWindow::ask_for_file(const calvaro::ui::BrowseRequest& request)
{
    const std::wstring filter = filter_text(request.filters);
    const std::wstring folder = calvaro::win32::path_text(request.folder);
    // The buffer has room for 32768 wide characters; the offered name is copied to its start, and
    // the NULs behind it terminate it.
    std::wstring file(32768, L'\0');
    const std::wstring offered = calvaro::win32::path_text(request.file_name);
    file.replace(0, offered.size(), offered);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // An empty folder or extension is passed as null, leaving the dialog's own default.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    const std::wstring extension = calvaro::win32::from_utf8(request.default_extension);
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // A new name can be typed, and nothing is asked (no OFN_OVERWRITEPROMPT):
    // only START asks before overwriting.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // A cancel and a failure of the dialog both give nothing.
    if (!(request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)))
        return std::nullopt;
    // The chosen path is cut at its first NUL, dropping the rest of the buffer.
    return std::wstring(file.c_str());
}

void MainWindow::start_run()
{
    if (logic_.running())
        return;  // a run is already under way
    // The main window and the preview take no input until the run ends.
    const calvaro::win32::RunHold hold({hwnd_, preview_dialog_ ? preview_dialog_->window() : nullptr});
    // hold lasts until this function returns, so the windows take no input through the run and the
    // preview's refresh; a null handle is passed when there is no preview.
    logic_.start(field_values());
    // The prompt's answers are stored as they are given: an open preview shows them.
    if (preview_dialog_)
        preview_dialog_->show_edits_changed();
}

void MainWindow::show_program_info()
{
    InfoDialog::show_info(hwnd_, instance_);
}

void MainWindow::show_preview()
{
    // The preview is made once and placed beside the followed fields only then; later calls show
    // it again and refresh it.
    if (!preview_dialog_) {
        preview_dialog_ = std::make_unique<PreviewDialog>(hwnd_, instance_);
        preview_dialog_->place_beside(hwnd_, followed_fields());
    }
    show_geometry_in_preview();
    ShowWindow(preview_dialog_->window(), SW_SHOW);
    SetForegroundWindow(preview_dialog_->window());
    // Its own titles come from logic_.reload_edits() and the games path on every show.
    preview_dialog_->set_own_titles(logic_.reload_edits(), games_path_);
    // The history file is read anew each time: its path or its contents may have changed.
    preview_dialog_->load_history(hist_path_);
}

RECT MainWindow::followed_fields() const
{
    RECT fields{};
    // UnionRect ignores an empty rectangle, so the first control's rectangle replaces the empty
    // start; the result bounds all six controls in screen coordinates.
    for (const int id : {IDC_LCD_SIZE_LABEL, IDC_COLUMNS_ROWS_LABEL, IDC_COLUMNS_SPIN, IDC_COLUMNS_ARROWS,
                         IDC_ROWS_COMBO, IDC_CENTER_CHECK}) {
        RECT control{};
        GetWindowRect(GetDlgItem(hwnd_, id), &control);
        UnionRect(&fields, &fields, &control);
    }
    return fields;
}

void MainWindow::show_geometry_in_preview()
{
    if (!preview_dialog_)
        return;
    // kept_settings turns the current fields into settings; only the rows mode, the length and the
    // centering go to the preview.
    const calvaro::ConversionSettings fields = logic_.kept_settings(field_values());
    preview_dialog_->set_geometry(fields.RowMode, fields.LCDLength, fields.Center);
}

void MainWindow::show_message(calvaro::ui::MessageKind kind, const std::string& text)
{
    calvaro::win32::MessageBoxes::show(hwnd_, kind, text);
}

calvaro::ui::MessageAnswer MainWindow::ask(const std::string& question, calvaro::ui::MessageAnswer default_answer)
{
    return calvaro::win32::MessageBoxes::ask(hwnd_, question, default_answer);
}

void MainWindow::show_progress(const calvaro::ui::ProgressTexts& texts)
{
    // Only what changed is set and painted: each call to a window costs, and
    // under Wine it goes to its server.
    const auto show = [this](int id, const std::string& text, std::string& shown) {
        HWND control = GetDlgItem(hwnd_, id);
        // shown holds the last text set, so unchanged text costs no SetWindowTextW; UpdateWindow
        // then paints the label at once instead of waiting for WM_PAINT.
        if (text != shown) {
            SetWindowTextW(control, display_text(text).c_str());
            shown = text;
        }
        if (!IsWindowVisible(control))
            ShowWindow(control, SW_SHOWNA);
        UpdateWindow(control);
    };
    if (!IsWindowVisible(GetDlgItem(hwnd_, IDC_PROGRESS_LABEL)))
        ShowWindow(GetDlgItem(hwnd_, IDC_PROGRESS_LABEL), SW_SHOWNA);
    show(IDC_PROGRESS_WHAT_LABEL, texts.what, shown_progress_.what);
    show(IDC_PROGRESS_COUNT_LABEL, texts.count, shown_progress_.count);
}

void MainWindow::hide_progress()
{
    // shown_progress_ keeps its texts while hidden, so the same texts shown again only make the
    // labels visible.
    for (const int id : {IDC_PROGRESS_LABEL, IDC_PROGRESS_WHAT_LABEL, IDC_PROGRESS_COUNT_LABEL})
        ShowWindow(GetDlgItem(hwnd_, id), SW_HIDE);
}

calvaro::PromptResult MainWindow::prompt_for_text(const calvaro::ui::PromptRequest& request)
{
    return prompt_dialog_.prompt_for_long_text(hwnd_, request);
}

void MainWindow::untick_prompt()
{
    CheckDlgButton(hwnd_, IDC_PROMPT_LONG_TEXT_CHECK, BST_UNCHECKED);
}

void MainWindow::keep_alive()
{
    // The run's hold drops the input among them.
    calvaro::win32::take_waiting_messages();
}
