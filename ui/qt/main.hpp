#pragma once
// The main window: the settings fields, the two Browse buttons, START with its
// progress texts, Preview and About. Its widgets and their glue: what the
// window does (loading and saving the settings, the run, the close, Browse's
// rules) is ui/'s calvaro::ui::MainWindow, to which it is the front end.

#include "ui/fields.hpp"
#include "ui/front_end.hpp"
#include "ui/main.hpp"

#include "settings/settings_store.hpp"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QLineEdit;
class QSessionManager;
class PromptDialog;
class PreviewDialog;

namespace calvaro::ui {
class PathEdit;
}

namespace Ui {
class MainWindow;
}

class MainWindow : public QWidget, private calvaro::ui::FrontEnd {
    Q_OBJECT

public:
    // Loads the settings from settingsFiles.load; a close saves them to settingsFiles.save.
    explicit MainWindow(calvaro::SettingsFiles settingsFiles = calvaro::settings_files(), QWidget* parent = nullptr);
    // Loads the settings from settingsFile, which is also where a close saves them.
    explicit MainWindow(const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The long-text prompt dialog of the runs; it is created after this window.
    void setPromptDialog(PromptDialog* form);

    // The settings as the fields show them, and putting settings into the fields.
    calvaro::ConversionSettings fieldSettings() const;
    void setFieldSettings(const calvaro::ConversionSettings& settings);

    // The dialog in which the games row's Browse picks a folder.
    QFileDialog* gamesFolderDialog() const { return gamesFolderDialog_; }
    // The Open dialog of the history file and the games list's text file, and
    // the list file's Save dialog.
    QFileDialog* openDialog() const { return openDialog_; }
    QFileDialog* saveDialog() const { return saveDialog_; }
    // The LCD preview, once the Preview button has opened it.
    PreviewDialog* previewDialog() const { return previewDialog_; }

public slots:
    void loadSettings();
    // Saves the settings; false, after the error report, when the save failed,
    // unless the settings file could not be written and the user chose to close
    // without saving.
    bool saveBeforeClose();
    void browseHistory();
    void browseList();
    // The games row's Browse, after the user chose from its menu.
    void browseGames(calvaro::ui::GamesChoice choice);
    void startRun();
    void showProgramInfo();
    void showPreview();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A history file dropped on the window: as Browse would set it (ui/'s
    // answer_drop says what a drop does).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The desktop session is ending: save, and refuse the log-off when that fails.
    void commitData(QSessionManager& manager);
    void fitCaptions();
    QFileDialog* makeFileDialog(const QString& name);
    // A history file chosen here is offered by name at the next Browse.
    void browseInto(calvaro::ui::PathEdit* field, const calvaro::ui::BrowseRequest& request);
    // What the fields hold, and putting values into them.
    calvaro::ui::FieldValues fieldValues() const;
    void setFieldValues(const calvaro::ui::FieldValues& values);
    // The field that shows a text setting.
    QLineEdit* textField(calvaro::TextField field) const;
    calvaro::ui::PathEdit* pathField(calvaro::TextField field) const;  // null for the other texts
    // The column field's text changed: the window logic keeps its last number.
    void columnsChanged(const QString& text);
    // The games row: its Browse's menu and its label fitted to the font.
    void setUpGamesRow();
    // After a run: the preview shows the answers it stored.
    void showRunsEditsInPreview();
    // The preview follows the columns, the rows and centring as they change.
    void showGeometryInPreview();
    // Where those fields stand, in global coordinates.
    QRect followedFields() const;

    // calvaro::ui::FrontEnd
    void show_message(calvaro::ui::MessageKind kind, const std::string& text) override;
    calvaro::ui::MessageAnswer ask(const std::string& question, calvaro::ui::MessageAnswer defaultAnswer) override;
    void show_progress(const calvaro::ui::ProgressTexts& texts) override;
    void hide_progress() override;
    calvaro::PromptResult prompt_for_text(const calvaro::ui::PromptRequest& request) override;
    void untick_prompt() override;
    void keep_alive() override;

    std::unique_ptr<Ui::MainWindow> ui_;
    QFileDialog* openDialog_;
    QFileDialog* saveDialog_;
    QFileDialog* gamesFolderDialog_ = nullptr;
    PromptDialog* promptDialog_ = nullptr;
    PreviewDialog* previewDialog_ = nullptr;  // made at the first Preview, owned by this window
    calvaro::ui::MainWindow logic_;
};
