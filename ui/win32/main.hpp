#pragma once
// The main window: the settings fields, the two Browse buttons, START with its
// progress texts, Preview and About, as a dialog from the resource script.
// Its controls and their glue: what the window does (loading and saving the
// settings, the run, the close, Browse's rules) is ui/'s
// calvaro::ui::MainWindow, to which it is the front end.

#include "dialog.hpp"
#include "dialog_look.hpp"
#include "preview.hpp"
#include "prompt.hpp"

#include "settings/settings_path.hpp"
#include "ui/fields.hpp"
#include "ui/front_end.hpp"
#include "ui/main.hpp"

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include <shellapi.h>

namespace calvaro::win32 {
// Whether the window's end ends the program: only the main window that the
// program's entry makes posts WM_QUIT when it is destroyed. A test makes and
// ends a window for each case, and a stray WM_QUIT would end the next case's
// dialog.
enum class EndsProgram { No, Yes };
}  // namespace calvaro::win32

class MainWindow final : public calvaro::win32::Dialog, private calvaro::ui::FrontEnd {
public:
    // Creates the window (hidden) and loads the settings from settings_files.load;
    // a close saves them to settings_files.save.
    explicit MainWindow(calvaro::SettingsFiles settings_files, HINSTANCE instance = GetModuleHandleW(nullptr),
                        calvaro::win32::EndsProgram ends_program = calvaro::win32::EndsProgram::No);
    ~MainWindow() override;
    // The LCD preview, once the Preview button has opened it.
    PreviewDialog* preview_dialog() const { return preview_dialog_.get(); }

    // What the fields hold, and putting values into them.
    calvaro::ui::FieldValues field_values() const;
    void set_field_values(const calvaro::ui::FieldValues& values);

    // A path that Browse gave: it goes into the field when the ANSI code page,
    // with which the engine opens files, can hold it; otherwise the window says
    // so, naming the path, and the field stays as it was.
    bool take_browsed_path(calvaro::TextField field, const std::wstring& path);
    // Files dropped on the window (WM_DROPFILES): one file is taken as the
    // history path, as Browse takes it; ui/'s answer_drop says what else a
    // drop does. The drop's memory is freed in every case.
    void take_drop(HDROP drop);
    // The games row's path that Browse gave, taken by the same rule.
    bool take_browsed_games_path(const std::wstring& path);

    void load_settings();
    // Saves the settings; false, after the error report, when the save failed,
    // unless the settings file could not be written and the user chose to close
    // without saving.
    bool save_before_close();
    void browse_history();
    void browse_list();
    // The games row's Browse: its menu at the button, then what the user chose.
    void browse_games();
    void browse_games(calvaro::ui::GamesChoice choice);
    void start_run();
    void show_program_info();
    void show_preview();

    bool running() const { return logic_.running(); }

private:
    static LRESULT CALLBACK column_field_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                              DWORD_PTR owner);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool command(int id, int code);
    void init();
    // The pictures, the icons and the bold texts, at the window's DPI.
    void set_look();
    void browse_into(calvaro::TextField field, const calvaro::ui::BrowseRequest& request);
    // The open dialog with the request: the path chosen, or nothing.
    std::optional<std::wstring> ask_for_file(const calvaro::ui::BrowseRequest& request);
    // The path's ANSI bytes; when the code page cannot hold it, the window says so.
    std::optional<std::string> ansi_path(const std::wstring& path);
    void step_columns(int steps);
    // The column field's text changed: the window logic keeps its last number.
    void columns_changed();
    // The focus left the column field: a number out of the range is brought into it.
    void column_field_left();
    // The preview follows the columns, the rows and centring as they change.
    void show_geometry_in_preview();
    // Where those fields stand, in screen coordinates.
    RECT followed_fields() const;

    // calvaro::ui::FrontEnd
    void show_message(calvaro::ui::MessageKind kind, const std::string& text) override;
    calvaro::ui::MessageAnswer ask(const std::string& question, calvaro::ui::MessageAnswer default_answer) override;
    void show_progress(const calvaro::ui::ProgressTexts& texts) override;
    void hide_progress() override;
    calvaro::PromptResult prompt_for_text(const calvaro::ui::PromptRequest& request) override;
    void untick_prompt() override;
    void keep_alive() override;

    calvaro::win32::EndsProgram ends_program_;
    PromptDialog prompt_dialog_;
    std::unique_ptr<PreviewDialog> preview_dialog_;  // made at the first Preview
    calvaro::ui::MainWindow logic_;
    // The paths' bytes: the fields show them, and only Browse changes them.
    std::string hist_path_;
    std::string lcd_path_;
    std::string games_path_;
    // The progress texts as the window shows them.
    calvaro::ui::ProgressTexts shown_progress_;
    calvaro::win32::ButtonPicture start_picture_;
    calvaro::win32::ButtonPicture about_picture_;
    calvaro::win32::ButtonPicture preview_picture_;
    HICON big_icon_ = nullptr;
    HICON small_icon_ = nullptr;
};
