#include "main.hpp"

#include "application.hpp"
#include "dialog_look.hpp"
#include "info.hpp"
#include "input_blocker.hpp"
#include "message_box.hpp"
#include "path_edit.hpp"
#include "preview.hpp"
#include "prompt.hpp"
#include "text_codec.hpp"
#include "ui_main.h"

#include "conversion/run.hpp"
#include "conversion/text.hpp"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSessionManager>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

// The pictures live in a resource file compiled into a static library, so they
// must be registered by name before the first window uses them.
static void registerPictures()
{
    Q_INIT_RESOURCE(calvaro);
}

namespace {

using calvaro::ui::toBytes;
using calvaro::ui::toQString;

// The text settings, each shown in its own field.
constexpr std::array kTextFields{calvaro::TextField::HistPath, calvaro::TextField::LCDPath, calvaro::TextField::Header,
                                 calvaro::TextField::Footer,   calvaro::TextField::DefPre,  calvaro::TextField::DefPost,
                                 calvaro::TextField::Shared};

// The items of the row list, in their order.
constexpr std::array kRowModes{calvaro::RowMode::One, calvaro::RowMode::Two, calvaro::RowMode::Four};

// Space kept between the introduction text and the About button.
constexpr int kIntroGap = 4;

// The file dialog's size: wide enough for its columns, and then some.
constexpr QSize kOpenDialogSize(800, 500);

// A screen frame: progress texts are painted at most this often during a run.
constexpr qint64 kPaintIntervalMs = 16;

}  // namespace

THeaderEdit::THeaderEdit(const std::filesystem::path& settingsFile, QWidget* parent)
    : THeaderEdit(calvaro::SettingsFiles{settingsFile, settingsFile}, parent)
{}

THeaderEdit::THeaderEdit(calvaro::SettingsFiles settingsFiles, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::HeaderEditForm>()), settingsFiles_(std::move(settingsFiles))
{
    registerPictures();
    ui_->setupUi(this);
    // The form and its display-header field bear the same name; the form takes
    // it here, since the form compiler would rename one of the two.
    setObjectName(QStringLiteral("HeaderEdit"));
    setFont(calvaro::ui::dialogFont());
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    fitCaptions();

    for (QWidget* progress : {ui_->ProgStat1, ui_->ProgStat2, ui_->ProgStat3})
        progress->hide();

    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    // Qt's own dialog, the same on every desktop; a new file name can be typed.
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::AnyFile);
    OpenDialog->resize(kOpenDialogSize.boundedTo(calvaro::ui::availableSize(this)));
    // The name field's completion list is a window of its own: it must not stay
    // behind, floating over this window, when the dialog closes.
    connect(
        OpenDialog, &QDialog::finished, this,
        [this] {
            for (QCompleter* completer : OpenDialog->findChildren<QCompleter*>())
                if (completer->popup() != nullptr)
                    completer->popup()->hide();
        });

    const auto handle = [this](QAbstractButton* button, void (THeaderEdit::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { calvaro::ui::reportingExceptions([this, handler] { (this->*handler)(); }); });
    };
    handle(ui_->Button1, &THeaderEdit::Button1Click);
    handle(ui_->Button2, &THeaderEdit::Button2Click);
    handle(ui_->StartButton, &THeaderEdit::StartButtonClick);
    handle(ui_->AboutButton, &THeaderEdit::AboutButtonClick);
    handle(ui_->PreviewButton, &THeaderEdit::PreviewButtonClick);
    connect(ui_->LCDSpin, &QLineEdit::textChanged, this, &THeaderEdit::showGeometryInPreview);
    connect(ui_->RowCombo, &QComboBox::currentIndexChanged, this, &THeaderEdit::showGeometryInPreview);
    connect(ui_->CenterCheck, &QCheckBox::toggled, this, &THeaderEdit::showGeometryInPreview);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &THeaderEdit::commitData);

    FormCreate();
    calvaro::ui::centreOnScreen(this);
}

THeaderEdit::~THeaderEdit() = default;

void THeaderEdit::fitCaptions()
{
    // The system font may be wider than the one the form was laid out with:
    // labels and check boxes grow to their captions.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label7, ui_->Label8,
             ui_->Label9, ui_->ProgStat1, ui_->CenterCheck, ui_->LinePromptCheck})
        calvaro::ui::widenToFitCaption(control);
    // The two check boxes stay aligned and inside the group's right margin.
    const int margin = ui_->GroupBox1->width() - (ui_->Button1->x() + ui_->Button1->width());
    const int rightEdge = std::max(ui_->CenterCheck->geometry().right(), ui_->LinePromptCheck->geometry().right());
    const int overflow = rightEdge + 1 - (ui_->GroupBox1->width() - margin);
    if (overflow > 0)
        for (QWidget* check : {ui_->CenterCheck, ui_->LinePromptCheck})
            check->move(check->x() - overflow, check->y());
    // The introduction wraps short of the About button and grows downwards.
    QLabel* intro = ui_->StaticText1;
    const int introWidth = std::min(intro->width(), ui_->AboutButton->x() - kIntroGap - intro->x());
    intro->resize(introWidth, std::max(intro->height(), intro->heightForWidth(introWidth)));
}

void THeaderEdit::setPromptForm(TPromptForm* form)
{
    PromptForm = form;
}

void THeaderEdit::FormCreate()
{
    setFieldSettings(calvaro::load_settings(settingsFiles_.load));
}

bool THeaderEdit::FormCloseQuery()
{
    try {
        calvaro::save_settings(settingsFiles_.save, fieldSettings());
        return true;
    } catch (...) {
        return closeDespiteFailedSave();
    }
}

bool THeaderEdit::closeDespiteFailedSave()
{
    calvaro::ui::reportCurrentException();
    try {
        throw;
    } catch (const calvaro::SettingsFileError&) {
        // A full disk or a read-only home would otherwise hold the window open
        // for good; a setting the user can mend (a missing row count) does not ask.
        return calvaro::ui::MessageBoxes::askYesNo(this, QStringLiteral("Close without saving the settings?"),
                                                   calvaro::ui::MessageAnswer::No) == calvaro::ui::MessageAnswer::Yes;
    } catch (...) {
        return false;
    }
}

void THeaderEdit::closeEvent(QCloseEvent* event)
{
    // A run holds the window until it ends (a close can only come from the
    // desktop while the prompt dialog is open).
    if (runFields_ || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void THeaderEdit::commitData(QSessionManager& manager)
{
    try {
        calvaro::save_settings(settingsFiles_.save, fieldSettings());
    } catch (...) {
        if (manager.allowsInteraction()) {
            const bool close = closeDespiteFailedSave();
            manager.release();
            if (close)
                return;
        }
        manager.cancel();
    }
}

void THeaderEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter presses START from any field; a button with the focus takes it itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus))
            button->click();
        else if (auto* toolButton = qobject_cast<QToolButton*>(focus))
            toolButton->click();
        else
            ui_->StartButton->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

calvaro::ui::PathEdit* THeaderEdit::pathField(calvaro::TextField field) const
{
    switch (field) {
    case calvaro::TextField::HistPath: return ui_->HistPathEdit;
    case calvaro::TextField::LCDPath: return ui_->LCDPathEdit;
    default: return nullptr;
    }
}

std::string THeaderEdit::fieldText(calvaro::TextField field) const
{
    // A path keeps its bytes; the other texts go into the list file, and their
    // fields show them in its code page.
    if (const calvaro::ui::PathEdit* path = pathField(field))
        return path->path();
    return toBytes(textField(field)->text());
}

void THeaderEdit::setFieldText(calvaro::TextField field, const std::string& text)
{
    if (calvaro::ui::PathEdit* path = pathField(field))
        path->setPath(text);
    else
        textField(field)->setText(toQString(text));
}

QLineEdit* THeaderEdit::textField(calvaro::TextField field) const
{
    switch (field) {
    case calvaro::TextField::HistPath: return ui_->HistPathEdit;
    case calvaro::TextField::LCDPath: return ui_->LCDPathEdit;
    case calvaro::TextField::Header: return ui_->HeaderEdit;
    case calvaro::TextField::Footer: return ui_->FooterEdit;
    case calvaro::TextField::DefPre: return ui_->PreEdit;
    case calvaro::TextField::DefPost: return ui_->PostEdit;
    case calvaro::TextField::Shared: break;
    }
    return ui_->ShareEdit;
}

std::optional<calvaro::RowMode> THeaderEdit::shownRowMode() const
{
    const int index = ui_->RowCombo->currentIndex();
    if (index < 0 || index >= static_cast<int>(kRowModes.size()))
        return std::nullopt;
    return kRowModes[static_cast<std::size_t>(index)];
}

calvaro::ConversionSettings THeaderEdit::fieldSettings() const
{
    calvaro::ConversionSettings settings;
    for (const calvaro::TextField field : kTextFields)
        settings.text(field) = fieldText(field);
    settings.LCDLength = ui_->LCDSpin->value();
    settings.RowMode = shownRowMode();
    settings.Center = ui_->CenterCheck->isChecked();
    settings.Prompt = ui_->LinePromptCheck->isChecked();
    return settings;
}

void THeaderEdit::setFieldSettings(const calvaro::ConversionSettings& settings)
{
    for (const calvaro::TextField field : kTextFields)
        setFieldText(field, settings.text(field));
    ui_->LCDSpin->setValue(settings.LCDLength);
    int index = -1;
    for (std::size_t i = 0; i < kRowModes.size(); ++i)
        if (settings.RowMode == kRowModes[i])
            index = static_cast<int>(i);
    ui_->RowCombo->setCurrentIndex(index);
    ui_->CenterCheck->setChecked(settings.Center);
    ui_->LinePromptCheck->setChecked(settings.Prompt);
}

void THeaderEdit::Button1Click()
{
    // history.dat, and history.xml which newer releases ship.
    OpenDialog->setNameFilters({QStringLiteral("History files (*.dat *.xml)"), QStringLiteral("All Files (*)")});
    browseInto(ui_->HistPathEdit);
}

void THeaderEdit::Button2Click()
{
    // No filter: every file shows, as in a dialog that was never given one.
    OpenDialog->setNameFilter(QStringLiteral("All Files (*)"));
    dialogFileName_ = QStringLiteral("list.lcd");
    browseInto(ui_->LCDPathEdit);
}

void THeaderEdit::browseInto(calvaro::ui::PathEdit* field)
{
    const std::string folder = calvaro::folder_part(field->path());
    if (!folder.empty())
        OpenDialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    OpenDialog->selectFile(QFileInfo(dialogFileName_).fileName());
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    dialogFileName_ = chosen.front();
    field->setPath(QFile::encodeName(chosen.front()).toStdString());
}

void THeaderEdit::StartButtonClick()
{
    if (runFields_)
        return;  // a run is already under way
    const calvaro::ui::InputBlocker blocker(this);
    runFields_ = fieldSettings();
    lastPaint_.invalidate();
    // The texts a run set last show however it ends, a file error included.
    const auto done = qScopeGuard([this] {
        runFields_.reset();
        showPendingProgress();
    });
    calvaro::run_conversion(*this);
}

void THeaderEdit::AboutButtonClick()
{
    TInfoForm::showInfo(this);
}

void THeaderEdit::PreviewButtonClick()
{
    if (PreviewForm == nullptr) {
        PreviewForm = new TPreviewForm(this);
        PreviewForm->setObjectName(QStringLiteral("PreviewForm"));
    }
    showGeometryInPreview();
    PreviewForm->show();
    PreviewForm->raise();
    PreviewForm->activateWindow();
    // The history file is read anew each time: its path or its contents may have changed.
    PreviewForm->loadHistory(fieldText(calvaro::TextField::HistPath));
}

void THeaderEdit::showGeometryInPreview()
{
    if (PreviewForm == nullptr)
        return;
    const calvaro::ConversionSettings fields = fieldSettings();
    PreviewForm->setGeometry(fields.RowMode, fields.LCDLength, fields.Center);
}

std::string THeaderEdit::text_setting(calvaro::TextField field)
{
    if (runFields_)
        return runFields_->text(field);
    return fieldText(field);
}

int THeaderEdit::lcd_length()
{
    return runFields_ ? runFields_->LCDLength : ui_->LCDSpin->value();
}

std::optional<calvaro::RowMode> THeaderEdit::row_mode()
{
    return runFields_ ? runFields_->RowMode : shownRowMode();
}

bool THeaderEdit::center()
{
    return runFields_ ? runFields_->Center : ui_->CenterCheck->isChecked();
}

bool THeaderEdit::prompt()
{
    return ui_->LinePromptCheck->isChecked();
}

void THeaderEdit::untick_prompt()
{
    ui_->LinePromptCheck->setChecked(false);
}

void THeaderEdit::show_error(const std::string& text)
{
    calvaro::ui::MessageBoxes::showError(this, toQString(text));
}

bool THeaderEdit::answered_no(const std::string& question)
{
    // Only Yes overwrites; closing the question without an answer keeps the file.
    return calvaro::ui::MessageBoxes::askYesNo(this, toQString(question)) != calvaro::ui::MessageAnswer::Yes;
}

void THeaderEdit::set_progress(calvaro::ProgressText which, const std::string& text)
{
    // Kept until the next paint: a run sets the texts far more often than a
    // screen can show them.
    (which == calvaro::ProgressText::What ? pendingWhat_ : pendingCount_) = text;
}

void THeaderEdit::showPendingProgress()
{
    if (pendingWhat_) {
        ui_->ProgStat2->setText(toQString(*pendingWhat_));
        pendingWhat_.reset();
    }
    if (pendingCount_) {
        ui_->ProgStat3->setText(toQString(*pendingCount_));
        pendingCount_.reset();
    }
}

void THeaderEdit::show_progress()
{
    showPendingProgress();
    for (QWidget* progress : {ui_->ProgStat1, ui_->ProgStat2, ui_->ProgStat3})
        progress->show();
}

void THeaderEdit::repaint()
{
    if (lastPaint_.isValid() && lastPaint_.elapsed() < kPaintIntervalMs)
        return;
    showPendingProgress();
    // Paints at once, without taking any input from the event queue.
    ui_->Panel1->repaint();
    lastPaint_.start();
}

void THeaderEdit::set_ruler(const std::string& ruler)
{
    if (PromptForm != nullptr)
        PromptForm->setRuler(ruler);
}

calvaro::PromptResult THeaderEdit::prompt_for_long_text(const std::string& name, const std::string& text)
{
    if (PromptForm == nullptr)
        throw std::logic_error("The long-text prompt dialog was not created");
    // The window behind the dialog shows where the run stands.
    showPendingProgress();
    return PromptForm->PromptForLongText(name, text);
}
