#pragma once
// The main window: the settings fields, the two Browse buttons, START with its
// progress texts, and About. It loads the settings when it is created, saves
// them when it closes, and is the host of the conversion run that START makes.

#include "conversion/conversion_settings.hpp"
#include "conversion/host.hpp"
#include "settings/settings_store.hpp"

#include <QElapsedTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QLineEdit;
class QSessionManager;
class TPromptForm;
class TPreviewForm;

namespace calvaro::ui {
class PathEdit;
}

namespace Ui {
class HeaderEditForm;
}

class THeaderEdit : public QWidget, private calvaro::Host {
    Q_OBJECT

public:
    // Loads the settings from settingsFiles.load; a close saves them to settingsFiles.save.
    explicit THeaderEdit(calvaro::SettingsFiles settingsFiles = calvaro::settings_files(), QWidget* parent = nullptr);
    // Loads the settings from settingsFile, which is also where a close saves them.
    explicit THeaderEdit(const std::filesystem::path& settingsFile, QWidget* parent = nullptr);
    ~THeaderEdit() override;

    // The long-text prompt dialog of the runs; it is created after this window.
    void setPromptForm(TPromptForm* form);

    // The settings as the fields show them, and putting settings into the fields.
    calvaro::ConversionSettings fieldSettings() const;
    void setFieldSettings(const calvaro::ConversionSettings& settings);

    // The file dialog both Browse buttons share.
    QFileDialog* openDialog() const { return OpenDialog; }
    // The LCD preview, once the Preview button has opened it.
    TPreviewForm* previewForm() const { return PreviewForm; }
    // The run's host operations, for driving them directly.
    calvaro::Host& host() { return *this; }

public slots:
    void FormCreate();
    // Saves the settings; false, after the error report, when the save failed,
    // unless the settings file could not be written and the user chose to close
    // without saving.
    bool FormCloseQuery();
    void Button1Click();
    void Button2Click();
    void StartButtonClick();
    void AboutButtonClick();
    void PreviewButtonClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The desktop session is ending: save, and refuse the log-off when that fails.
    void commitData(QSessionManager& manager);
    // Reports the save's failure; true when the user then lets the window close
    // without saving the settings. Call it only from inside a catch block.
    bool closeDespiteFailedSave();
    void fitCaptions();
    void browseInto(calvaro::ui::PathEdit* field);
    // The field that shows a text setting, and the setting as the field holds it.
    QLineEdit* textField(calvaro::TextField field) const;
    calvaro::ui::PathEdit* pathField(calvaro::TextField field) const;  // null for the other texts
    std::string fieldText(calvaro::TextField field) const;
    void setFieldText(calvaro::TextField field, const std::string& text);
    std::optional<calvaro::RowMode> shownRowMode() const;
    void showPendingProgress();
    // The preview follows the columns, the rows and centring as they change.
    void showGeometryInPreview();

    // calvaro::Host
    std::string text_setting(calvaro::TextField field) override;
    int lcd_length() override;
    std::optional<calvaro::RowMode> row_mode() override;
    bool center() override;
    bool prompt() override;
    void untick_prompt() override;
    void show_error(const std::string& text) override;
    bool answered_no(const std::string& question) override;
    void set_progress(calvaro::ProgressText which, const std::string& text) override;
    void show_progress() override;
    void repaint() override;
    void set_ruler(const std::string& ruler) override;
    calvaro::PromptResult prompt_for_long_text(const std::string& name, const std::string& text) override;

    std::unique_ptr<Ui::HeaderEditForm> ui_;
    QFileDialog* OpenDialog;
    TPromptForm* PromptForm = nullptr;
    TPreviewForm* PreviewForm = nullptr;  // made at the first Preview, owned by this window
    calvaro::SettingsFiles settingsFiles_;
    // The file name the dialog offers at its next showing.
    QString dialogFileName_;

    // While a run lasts the window takes no input, so its fields cannot change:
    // the run reads them once (all but the prompt box, which the prompt dialog
    // can untick).
    std::optional<calvaro::ConversionSettings> runFields_;
    // Progress texts not yet shown, and when they were last painted.
    std::optional<std::string> pendingWhat_;
    std::optional<std::string> pendingCount_;
    QElapsedTimer lastPaint_;
};
