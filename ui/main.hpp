#pragma once
// What the main window does, with no toolkit: loads the settings into the
// fields when it is made, saves them when it closes (and asks when that
// fails), runs START, and tells the Browse dialog what to show. Each toolkit's
// window reads its controls into FieldValues, calls this and shows the answer.

#include "browse.hpp"
#include "fields.hpp"
#include "front_end.hpp"
#include "run_controller.hpp"

#include "conversion/titles/edit_store.hpp"
#include "settings/settings_path.hpp"

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace calvaro::ui {

// The window program's remembered edits: calvaro-edits.txt in the folder of
// the settings file that it saves to (beside the program when that folder can
// be written, else the user's own).
inline constexpr std::string_view kEditsFileName = "calvaro-edits.txt";
std::filesystem::path edits_path_for(const SettingsFiles& settings_files);

// What the window says when the desktop session ends.
enum class SessionEnd { Allow, Refuse };

class MainWindow {
public:
    MainWindow(FrontEnd& front_end, SettingsFiles settings_files);

    // The fields as the settings file gives them (the window's creation).
    FieldValues load();

    // The column field's text changed (the user typed, stepped or pasted).
    void columns_changed(std::string_view text) { last_columns_.note(text); }
    // The settings as the fields give them, but for a column field whose text
    // is no number: then its last number. What a close saves and the preview
    // follows, so that an empty field neither saves nor shows 1 column.
    ConversionSettings kept_settings(const FieldValues& fields) const;

    // The user asked to close the window: true when it may close. The settings
    // are saved first; a failed save is reported, and keeps the window open
    // unless the settings file itself cannot be written and the user then
    // chooses to close without saving. A run holds the window until it ends.
    bool close_query(const FieldValues& fields);
    // The desktop session is ending (log-off, shut-down): saved as for a close;
    // may_ask tells whether the user can be asked now. A run refuses it.
    SessionEnd session_end(const FieldValues& fields, bool may_ask);

    // START: a run with the fields' settings; nothing while a run lasts. A
    // column text that is no whole number is refused with a message: nothing
    // is opened or written. A number is run with as typed, in the range or not.
    void start(const FieldValues& fields);
    bool running() const { return run_.running(); }
    RunController& runs() { return run_; }

    FileBrowse& browse() { return browse_; }

    // The remembered edits, read again from their file, as the user may have
    // changed it by hand since. When the file breaks its rules or cannot be
    // read, the window says why (naming the file and the line) and this is
    // null: nothing may then write over the file the user has to mend first.
    // START reads them so too, and refuses to run without them; the run
    // applies them and, while prompting, stores each answer of OK.
    EditStore* reload_edits();

private:
    // reload_edits() without the message: null and why it failed.
    EditStore* read_edits(std::string& why);
    // Reports a save's failure; true when the user then lets the window close
    // without saving the settings.
    bool close_despite_failed_save(const std::exception_ptr& failure);

    FrontEnd& front_end_;
    SettingsFiles settings_files_;
    RunController run_;
    FileBrowse browse_;
    LastColumns last_columns_;
    EditStore edits_;
};

}  // namespace calvaro::ui
