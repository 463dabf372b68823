#include "main.hpp"

#include "base/file_system.hpp"
#include "base/text.hpp"
#include "settings/settings_store.hpp"

namespace calvaro::ui {

std::filesystem::path edits_path_for(const SettingsFiles& settings_files)
{
    return settings_files.save.parent_path() / std::filesystem::path(kEditsFileName);
}

MainWindow::MainWindow(FrontEnd& front_end, SettingsFiles settings_files)
    : front_end_(front_end), settings_files_(std::move(settings_files)), run_(front_end)
{}

FieldValues MainWindow::load()
{
    FieldValues fields = fields_from_settings(load_settings(settings_files_.load));
    last_columns_.note(fields.columns);
    return fields;
}

ConversionSettings MainWindow::kept_settings(const FieldValues& fields) const
{
    ConversionSettings settings = settings_from_fields(fields);
    settings.LCDLength = last_columns_.number_for(fields.columns);
    return settings;
}

bool MainWindow::close_query(const FieldValues& fields)
{
    if (running())
        return false;
    try {
        save_settings(settings_files_.save, kept_settings(fields));
        return true;
    } catch (...) {
        return close_despite_failed_save(std::current_exception());
    }
}

SessionEnd MainWindow::session_end(const FieldValues& fields, bool may_ask)
{
    if (running())
        return SessionEnd::Refuse;
    try {
        save_settings(settings_files_.save, kept_settings(fields));
        return SessionEnd::Allow;
    } catch (...) {
        if (!may_ask)
            return SessionEnd::Refuse;
        return close_despite_failed_save(std::current_exception()) ? SessionEnd::Allow : SessionEnd::Refuse;
    }
}

bool MainWindow::close_despite_failed_save(const std::exception_ptr& failure)
{
    front_end_.show_message(MessageKind::Error, exception_report(failure));
    try {
        std::rethrow_exception(failure);
    } catch (const SettingsFileError&) {
        // A full disk or a read-only home would otherwise hold the window open
        // for good; a setting the user can mend (a missing row count) does not ask.
        return front_end_.ask(std::string(kCloseWithoutSaving), MessageAnswer::No) == MessageAnswer::Yes;
    } catch (...) {
        return false;
    }
}

void MainWindow::start(const FieldValues& fields)
{
    if (running())
        return;
    // A text that is no number would read as one column and write a list of
    // one-letter titles: START says so instead.
    if (!column_text_is_number(fields.columns)) {
        run_.refuse(columns_not_a_number(fields.columns));
        return;
    }
    last_columns_.note(fields.columns);
    // A broken edits file refuses the run before anything is written.
    RunOptions options;
    std::string why;
    options.edits = read_edits(why);
    if (options.edits == nullptr) {
        run_.refuse(why);
        return;
    }
    run_.start(settings_from_fields(fields), options);
}

EditStore* MainWindow::reload_edits()
{
    // Not a run refused: the panel keeps the last run's texts.
    std::string why;
    EditStore* edits = read_edits(why);
    if (edits == nullptr)
        front_end_.show_message(MessageKind::Error, printable_lines(why));
    return edits;
}

EditStore* MainWindow::read_edits(std::string& why)
{
    try {
        // A failed reading keeps the edits the store had, and so does its file.
        if (edits_.path().empty()) {
            // The user's own folder may not be there before the first close:
            // the first answer stored must not fail for it.
            const std::filesystem::path path = edits_path_for(settings_files_);
            make_folders_for(path);
            edits_ = EditStore(file_system::path_bytes(path));
        } else {
            edits_.load();
        }
        return &edits_;
    } catch (const FileError& error) {
        why = error.what();
        return nullptr;
    }
}

}  // namespace calvaro::ui
