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
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSessionManager>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <vector>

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

// The file dialogs' size: wide enough for their columns, and then some.
constexpr QSize kFileDialogSize(800, 500);

// The local paths that a drag carries, with what stands there; none when it
// carries anything else.
std::vector<calvaro::ui::DroppedPath> droppedPaths(const QMimeData* data)
{
    std::vector<calvaro::ui::DroppedPath> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        const QString path = url.toLocalFile();
        paths.push_back({QFile::encodeName(path).toStdString(), QFileInfo(path).isDir()});
    }
    return paths;
}

}  // namespace

MainWindow::MainWindow(const std::filesystem::path& settingsFile, QWidget* parent)
    : MainWindow(calvaro::SettingsFiles{settingsFile, settingsFile}, parent)
{}

MainWindow::MainWindow(calvaro::SettingsFiles settingsFiles, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MainWindow>()), logic_(*this, std::move(settingsFiles))
{
    registerPictures();
    ui_->setupUi(this);
    setWindowTitle(QString::fromLatin1(calvaro::ui::kMainWindowCaption.data(),
                                       static_cast<qsizetype>(calvaro::ui::kMainWindowCaption.size())));
    setFont(calvaro::ui::dialogFont());
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    fitCaptions();

    hide_progress();

    openDialog_ = makeFileDialog(QStringLiteral("openDialog"));
    saveDialog_ = makeFileDialog(QStringLiteral("saveDialog"));

    // A history file can be dropped anywhere on the window. The text fields
    // would take the drop as text, which Windows' own fields do not either.
    setAcceptDrops(true);
    for (QLineEdit* field : ui_->settingsGroup->findChildren<QLineEdit*>())
        field->setAcceptDrops(false);

    const auto handle = [this](QAbstractButton* button, void (MainWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { calvaro::ui::reportingExceptions([this, handler] { (this->*handler)(); }); });
    };
    handle(ui_->browseHistoryButton, &MainWindow::browseHistory);
    handle(ui_->browseListButton, &MainWindow::browseList);
    handle(ui_->startButton, &MainWindow::startRun);
    handle(ui_->aboutButton, &MainWindow::showProgramInfo);
    handle(ui_->previewButton, &MainWindow::showPreview);
    connect(ui_->columnsSpin, &QLineEdit::textChanged, this, &MainWindow::columnsChanged);
    connect(ui_->rowsCombo, &QComboBox::currentIndexChanged, this, &MainWindow::showGeometryInPreview);
    connect(ui_->centerCheck, &QCheckBox::toggled, this, &MainWindow::showGeometryInPreview);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);

    setUpGamesRow();

    loadSettings();
    calvaro::ui::centreOnScreen(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::fitCaptions()
{
    // The system font may be wider than the one the form was laid out with:
    // labels and check boxes grow to their captions.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_->historyPathLabel, ui_->listPathLabel, ui_->headerLabel, ui_->footerLabel, ui_->preInfoLabel,
             ui_->postInfoLabel, ui_->lcdSizeLabel, ui_->delimiterLabel, ui_->columnsRowsLabel, ui_->progressLabel,
             ui_->centerCheck, ui_->promptLongTextCheck})
        calvaro::ui::widenToFitCaption(control);
    // The two check boxes stay aligned and inside the group's right margin.
    const int margin =
        ui_->settingsGroup->width() - (ui_->browseHistoryButton->x() + ui_->browseHistoryButton->width());
    const int rightEdge = std::max(ui_->centerCheck->geometry().right(), ui_->promptLongTextCheck->geometry().right());
    const int overflow = rightEdge + 1 - (ui_->settingsGroup->width() - margin);
    if (overflow > 0)
        for (QWidget* check : {ui_->centerCheck, ui_->promptLongTextCheck})
            check->move(check->x() - overflow, check->y());
    // The introduction wraps short of the About button and grows downwards.
    QLabel* intro = ui_->introLabel;
    const int introWidth = std::min(intro->width(), ui_->aboutButton->x() - kIntroGap - intro->x());
    intro->resize(introWidth, std::max(intro->height(), intro->heightForWidth(introWidth)));
}

QFileDialog* MainWindow::makeFileDialog(const QString& name)
{
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(name);
    // Qt's own dialog, the same on every desktop; a new file name can be typed.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->resize(kFileDialogSize.boundedTo(calvaro::ui::availableSize(this)));
    // The name field's completion list is a window of its own: it must not stay
    // behind, floating over this window, when the dialog closes.
    connect(dialog, &QDialog::finished, this, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            if (completer->popup() != nullptr)
                completer->popup()->hide();
    });
    return dialog;
}

void MainWindow::setPromptDialog(PromptDialog* form)
{
    promptDialog_ = form;
}

void MainWindow::loadSettings()
{
    setFieldValues(logic_.load());
}

bool MainWindow::saveBeforeClose()
{
    return logic_.close_query(fieldValues());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!saveBeforeClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::commitData(QSessionManager& manager)
{
    if (logic_.session_end(fieldValues(), manager.allowsInteraction()) == calvaro::ui::SessionEnd::Allow)
        return;
    manager.cancel();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter presses START from any field; a button with the focus takes it itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus))
            button->click();
        else if (auto* toolButton = qobject_cast<QToolButton*>(focus))
            toolButton->click();
        else
            ui_->startButton->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any local file or folder is taken, so that a refused one hears why.
    if (!droppedPaths(event->mimeData()).empty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::vector<calvaro::ui::DroppedPath> dropped = droppedPaths(event->mimeData());
    event->acceptProposedAction();
    const calvaro::ui::DropAnswer answer = calvaro::ui::answer_drop(dropped, logic_.running());
    if (answer.action == calvaro::ui::DropAction::TakeHistoryPath) {
        logic_.browse().history_chosen(dropped.front().path);
        ui_->historyPathEdit->setPath(dropped.front().path);
    } else if (answer.action == calvaro::ui::DropAction::Refuse) {
        // The message names the path in the file system's encoding.
        calvaro::ui::MessageBoxes::showError(this, QFile::decodeName(QByteArray::fromStdString(answer.message)));
    }
}

calvaro::ui::PathEdit* MainWindow::pathField(calvaro::TextField field) const
{
    switch (field) {
    case calvaro::TextField::HistPath: return ui_->historyPathEdit;
    case calvaro::TextField::LCDPath: return ui_->listPathEdit;
    default: return nullptr;
    }
}

QLineEdit* MainWindow::textField(calvaro::TextField field) const
{
    switch (field) {
    case calvaro::TextField::HistPath: return ui_->historyPathEdit;
    case calvaro::TextField::LCDPath: return ui_->listPathEdit;
    case calvaro::TextField::Header: return ui_->headerEdit;
    case calvaro::TextField::Footer: return ui_->footerEdit;
    case calvaro::TextField::DefPre: return ui_->preInfoEdit;
    case calvaro::TextField::DefPost: return ui_->postInfoEdit;
    case calvaro::TextField::Shared: break;
    }
    return ui_->delimiterEdit;
}

calvaro::ui::FieldValues MainWindow::fieldValues() const
{
    calvaro::ui::FieldValues values;
    // A path keeps its bytes; the other texts go into the list file, and their
    // fields show them in its code page.
    for (const calvaro::TextField field : calvaro::ui::kTextFields) {
        const calvaro::ui::PathEdit* path = pathField(field);
        values.text(field) = path != nullptr ? path->path() : toBytes(textField(field)->text());
    }
    values.columns = toBytes(ui_->columnsSpin->text());
    values.row_index = ui_->rowsCombo->currentIndex();
    values.center = ui_->centerCheck->isChecked();
    values.prompt = ui_->promptLongTextCheck->isChecked();
    values.games_path = ui_->gamesPathEdit->path();
    return values;
}

void MainWindow::setFieldValues(const calvaro::ui::FieldValues& values)
{
    for (const calvaro::TextField field : calvaro::ui::kTextFields)
        if (calvaro::ui::PathEdit* path = pathField(field))
            path->setPath(values.text(field));
        else
            textField(field)->setText(toQString(values.text(field)));
    ui_->columnsSpin->setText(toQString(values.columns));
    ui_->rowsCombo->setCurrentIndex(values.row_index);
    ui_->centerCheck->setChecked(values.center);
    ui_->promptLongTextCheck->setChecked(values.prompt);
    ui_->gamesPathEdit->setPath(values.games_path);
}

calvaro::ConversionSettings MainWindow::fieldSettings() const
{
    return calvaro::ui::settings_from_fields(fieldValues());
}

void MainWindow::setFieldSettings(const calvaro::ConversionSettings& settings)
{
    setFieldValues(calvaro::ui::fields_from_settings(settings));
}

void MainWindow::browseHistory()
{
    browseInto(ui_->historyPathEdit, logic_.browse().for_history(ui_->historyPathEdit->path()));
}

void MainWindow::browseList()
{
    browseInto(ui_->listPathEdit, logic_.browse().for_list(ui_->listPathEdit->path()));
}

void MainWindow::setUpGamesRow()
{
    calvaro::ui::widenToFitCaption(ui_->gamesPathLabel);
    ui_->gamesPathEdit->setPlaceholderText(toQString(std::string(calvaro::ui::kEveryGame)));
    auto* menu = new QMenu(ui_->browseGamesButton);
    menu->setObjectName(QStringLiteral("browseGamesMenu"));
    for (const calvaro::ui::GamesMenuItem& item : calvaro::ui::kGamesMenu) {
        QAction* action = menu->addAction(toQString(std::string(item.label)));
        const calvaro::ui::GamesChoice choice = item.choice;
        connect(action, &QAction::triggered, this,
                [this, choice] { calvaro::ui::reportingExceptions([this, choice] { browseGames(choice); }); });
    }
    ui_->browseGamesButton->setMenu(menu);

    gamesFolderDialog_ = makeFileDialog(QStringLiteral("gamesFolderDialog"));
    gamesFolderDialog_->setFileMode(QFileDialog::Directory);
    gamesFolderDialog_->setOption(QFileDialog::ShowDirsOnly);
}

void MainWindow::browseGames(calvaro::ui::GamesChoice choice)
{
    calvaro::ui::PathEdit* field = ui_->gamesPathEdit;
    switch (choice) {
    case calvaro::ui::GamesChoice::EveryGame: field->setPath({}); return;
    case calvaro::ui::GamesChoice::TextFile: browseInto(field, logic_.browse().for_games_file(field->path())); return;
    case calvaro::ui::GamesChoice::Folder: break;
    }
    const calvaro::ui::BrowseRequest request = logic_.browse().for_games_folder(field->path());
    if (!request.folder.empty())
        gamesFolderDialog_->setDirectory(QFile::decodeName(QByteArray::fromStdString(request.folder)));
    gamesFolderDialog_->selectFile(QFile::decodeName(QByteArray::fromStdString(request.file_name)));
    if (gamesFolderDialog_->exec() != QDialog::Accepted || gamesFolderDialog_->selectedFiles().isEmpty())
        return;
    field->setPath(QFile::encodeName(gamesFolderDialog_->selectedFiles().front()).toStdString());
}

void MainWindow::browseInto(calvaro::ui::PathEdit* field, const calvaro::ui::BrowseRequest& request)
{
    QFileDialog* dialog = request.save ? saveDialog_ : openDialog_;
    QStringList filters;
    for (const calvaro::ui::FileFilter& filter : request.filters)
        filters.append(QString::fromStdString(calvaro::ui::filter_label(filter, calvaro::ui::FileDialogStyle::Qt)));
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // START asks before it overwrites; the dialog asks nothing.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, request.save);
    dialog->setDefaultSuffix(QString::fromStdString(request.default_extension));
    dialog->setNameFilters(filters);
    if (!request.folder.empty())
        dialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(request.folder)));
    dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(request.file_name)));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    const std::string path = QFile::encodeName(chosen.front()).toStdString();
    if (field == ui_->historyPathEdit)
        logic_.browse().history_chosen(path);
    field->setPath(path);
}

void MainWindow::startRun()
{
    if (logic_.running())
        return;  // a run is already under way
    const calvaro::ui::InputBlocker blocker(this);
    logic_.start(fieldValues());
    showRunsEditsInPreview();
}

void MainWindow::showRunsEditsInPreview()
{
    // The prompt's answers are stored as they are given: an open preview shows them.
    if (previewDialog_ != nullptr)
        previewDialog_->showEditsChanged();
}

void MainWindow::showProgramInfo()
{
    InfoDialog::showInfo(this);
}

void MainWindow::showPreview()
{
    if (previewDialog_ == nullptr) {
        previewDialog_ = new PreviewDialog(this);
        previewDialog_->setObjectName(QStringLiteral("previewDialog"));
        previewDialog_->placeBeside(this, followedFields());
    }
    showGeometryInPreview();
    previewDialog_->show();
    previewDialog_->raise();
    previewDialog_->activateWindow();
    previewDialog_->setOwnTitles(logic_.reload_edits(), ui_->gamesPathEdit->path());
    // The history file is read anew each time: its path or its contents may have changed.
    previewDialog_->loadHistory(ui_->historyPathEdit->path());
}

void MainWindow::columnsChanged(const QString& text)
{
    logic_.columns_changed(toBytes(text));
    showGeometryInPreview();
}

void MainWindow::showGeometryInPreview()
{
    if (previewDialog_ == nullptr)
        return;
    const calvaro::ConversionSettings fields = logic_.kept_settings(fieldValues());
    previewDialog_->setGeometry(fields.RowMode, fields.LCDLength, fields.Center);
}

QRect MainWindow::followedFields() const
{
    QRect fields;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             ui_->lcdSizeLabel, ui_->columnsRowsLabel, ui_->columnsSpin, ui_->rowsCombo, ui_->centerCheck})
        fields |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    return fields;
}

void MainWindow::show_message(calvaro::ui::MessageKind kind, const std::string& text)
{
    if (kind == calvaro::ui::MessageKind::Warning)
        calvaro::ui::MessageBoxes::showWarning(this, toQString(text));
    else
        calvaro::ui::MessageBoxes::showError(this, toQString(text));
}

calvaro::ui::MessageAnswer MainWindow::ask(const std::string& question, calvaro::ui::MessageAnswer defaultAnswer)
{
    return calvaro::ui::MessageBoxes::askYesNo(this, toQString(question), defaultAnswer);
}

void MainWindow::show_progress(const calvaro::ui::ProgressTexts& texts)
{
    ui_->progressWhatLabel->setText(toQString(texts.what));
    ui_->progressCountLabel->setText(toQString(texts.count));
    for (QWidget* progress : {ui_->progressLabel, ui_->progressWhatLabel, ui_->progressCountLabel})
        progress->show();
    // Paints at once, without taking any input from the event queue.
    ui_->progressPanel->repaint();
}

void MainWindow::hide_progress()
{
    for (QWidget* progress : {ui_->progressLabel, ui_->progressWhatLabel, ui_->progressCountLabel})
        progress->hide();
}

calvaro::PromptResult MainWindow::prompt_for_text(const calvaro::ui::PromptRequest& request)
{
    if (promptDialog_ == nullptr)
        throw std::logic_error("The long-text prompt dialog was not created");
    return promptDialog_->promptForLongText(request);
}

void MainWindow::untick_prompt()
{
    ui_->promptLongTextCheck->setChecked(false);
}

void MainWindow::keep_alive()
{
    // Nothing to take: a run does not turn the event loop (show_progress
    // paints without it), and the InputBlocker that startRun holds
    // drops the input that the prompt's and the message boxes' own loops
    // would hand this window.
}
