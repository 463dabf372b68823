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

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSessionManager>
#include <QToolButton>

#include <algorithm>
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

// Space kept between the introduction text and the About button.
constexpr int kIntroGap = 4;

// The file dialog's size: wide enough for its columns, and then some.
constexpr QSize kOpenDialogSize(800, 500);

// A filter as Qt's file dialog takes it: "History files (*.dat *.xml)".
QString nameFilter(const calvaro::ui::FileFilter& filter)
{
    QStringList patterns;
    for (const std::string& pattern : filter.patterns)
        patterns.append(QString::fromStdString(pattern));
    return QString::fromStdString(filter.label) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

THeaderEdit::THeaderEdit(const std::filesystem::path& settingsFile, QWidget* parent)
    : THeaderEdit(calvaro::SettingsFiles{settingsFile, settingsFile}, parent)
{}

THeaderEdit::THeaderEdit(calvaro::SettingsFiles settingsFiles, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::HeaderEditForm>()), logic_(*this, std::move(settingsFiles))
{
    registerPictures();
    ui_->setupUi(this);
    // The form and its display-header field bear the same name; the form takes
    // it here, since the form compiler would rename one of the two.
    setObjectName(QStringLiteral("HeaderEdit"));
    setWindowTitle(QString::fromLatin1(calvaro::ui::kMainWindowCaption.data(),
                                       static_cast<qsizetype>(calvaro::ui::kMainWindowCaption.size())));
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
    setFieldValues(logic_.load());
}

bool THeaderEdit::FormCloseQuery()
{
    return logic_.close_query(fieldValues());
}

void THeaderEdit::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void THeaderEdit::commitData(QSessionManager& manager)
{
    if (logic_.session_end(fieldValues(), manager.allowsInteraction()) == calvaro::ui::SessionEnd::Allow)
        return;
    manager.cancel();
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

calvaro::ui::FieldValues THeaderEdit::fieldValues() const
{
    calvaro::ui::FieldValues values;
    // A path keeps its bytes; the other texts go into the list file, and their
    // fields show them in its code page.
    for (const calvaro::TextField field : calvaro::ui::kTextFields) {
        const calvaro::ui::PathEdit* path = pathField(field);
        values.text(field) = path != nullptr ? path->path() : toBytes(textField(field)->text());
    }
    values.columns = toBytes(ui_->LCDSpin->text());
    values.row_index = ui_->RowCombo->currentIndex();
    values.center = ui_->CenterCheck->isChecked();
    values.prompt = ui_->LinePromptCheck->isChecked();
    return values;
}

void THeaderEdit::setFieldValues(const calvaro::ui::FieldValues& values)
{
    for (const calvaro::TextField field : calvaro::ui::kTextFields)
        if (calvaro::ui::PathEdit* path = pathField(field))
            path->setPath(values.text(field));
        else
            textField(field)->setText(toQString(values.text(field)));
    ui_->LCDSpin->setText(toQString(values.columns));
    ui_->RowCombo->setCurrentIndex(values.row_index);
    ui_->CenterCheck->setChecked(values.center);
    ui_->LinePromptCheck->setChecked(values.prompt);
}

calvaro::ConversionSettings THeaderEdit::fieldSettings() const
{
    return calvaro::ui::settings_from_fields(fieldValues());
}

void THeaderEdit::setFieldSettings(const calvaro::ConversionSettings& settings)
{
    setFieldValues(calvaro::ui::fields_from_settings(settings));
}

void THeaderEdit::Button1Click()
{
    browseInto(ui_->HistPathEdit, logic_.browse().for_history(ui_->HistPathEdit->path()));
}

void THeaderEdit::Button2Click()
{
    browseInto(ui_->LCDPathEdit, logic_.browse().for_list(ui_->LCDPathEdit->path()));
}

void THeaderEdit::browseInto(calvaro::ui::PathEdit* field, const calvaro::ui::BrowseRequest& request)
{
    QStringList filters;
    for (const calvaro::ui::FileFilter& filter : request.filters)
        filters.append(nameFilter(filter));
    OpenDialog->setNameFilters(filters);
    if (!request.folder.empty())
        OpenDialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(request.folder)));
    OpenDialog->selectFile(QFile::decodeName(QByteArray::fromStdString(request.file_name)));
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    const std::string path = QFile::encodeName(chosen.front()).toStdString();
    logic_.browse().chosen(path);
    field->setPath(path);
}

void THeaderEdit::StartButtonClick()
{
    if (logic_.running())
        return;  // a run is already under way
    const calvaro::ui::InputBlocker blocker(this);
    logic_.start(fieldValues());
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
        PreviewForm->placeBeside(this);
    }
    showGeometryInPreview();
    PreviewForm->show();
    PreviewForm->raise();
    PreviewForm->activateWindow();
    // The history file is read anew each time: its path or its contents may have changed.
    PreviewForm->loadHistory(ui_->HistPathEdit->path());
}

void THeaderEdit::showGeometryInPreview()
{
    if (PreviewForm == nullptr)
        return;
    const calvaro::ConversionSettings fields = fieldSettings();
    PreviewForm->setGeometry(fields.RowMode, fields.LCDLength, fields.Center);
}

void THeaderEdit::show_message(calvaro::ui::MessageKind kind, const std::string& text)
{
    if (kind == calvaro::ui::MessageKind::Warning)
        calvaro::ui::MessageBoxes::showWarning(this, toQString(text));
    else
        calvaro::ui::MessageBoxes::showError(this, toQString(text));
}

calvaro::ui::MessageAnswer THeaderEdit::ask(const std::string& question, calvaro::ui::MessageAnswer defaultAnswer)
{
    return calvaro::ui::MessageBoxes::askYesNo(this, toQString(question), defaultAnswer);
}

void THeaderEdit::show_progress(const calvaro::ui::ProgressTexts& texts)
{
    ui_->ProgStat2->setText(toQString(texts.what));
    ui_->ProgStat3->setText(toQString(texts.count));
    for (QWidget* progress : {ui_->ProgStat1, ui_->ProgStat2, ui_->ProgStat3})
        progress->show();
    // Paints at once, without taking any input from the event queue.
    ui_->Panel1->repaint();
}

calvaro::PromptResult THeaderEdit::prompt_for_text(const calvaro::ui::PromptRequest& request)
{
    if (PromptForm == nullptr)
        throw std::logic_error("The long-text prompt dialog was not created");
    return PromptForm->PromptForLongText(request);
}

void THeaderEdit::untick_prompt()
{
    ui_->LinePromptCheck->setChecked(false);
}

void THeaderEdit::keep_alive()
{
    // Nothing to take: a run does not turn the event loop (show_progress
    // paints without it), and the InputBlocker that StartButtonClick holds
    // drops the input that the prompt's and the message boxes' own loops
    // would hand this window.
}
