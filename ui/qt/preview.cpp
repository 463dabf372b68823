#include "preview.hpp"

#include "application.hpp"
#include "dialog_look.hpp"
#include "lcd_display.hpp"
#include "text_codec.hpp"
#include "ui_preview.h"
#include "wrapped_label.hpp"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace calvaro::ui {

// The list of ui/'s preview model, as Qt's list view reads it.
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    PreviewModel& records() { return records_; }
    const PreviewModel& records() const { return records_; }

    // Changes the records listed (a load or a search) and tells the view.
    template <typename Change>
    void change(Change&& how)
    {
        beginResetModel();
        how(records_);
        endResetModel();
    }

    // A listed record's label changed.
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, 0)); }
    // Any listed record's label may have changed.
    void allRowsChanged()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(records_.listed_count());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() < 0)
            return {};
        return toQString(records_.label(static_cast<std::size_t>(index.row())));
    }

private:
    PreviewModel records_;
};

}  // namespace calvaro::ui

using calvaro::ui::RecordListModel;
using calvaro::ui::toQString;

namespace {

// How long the dialog, shown a moment ago, waits for the window system to put
// it on the screen before it reads, at most.
constexpr qint64 kMostWaitForScreenMs = 500;
constexpr unsigned long kScreenPollMs = 5;

}  // namespace

PreviewDialog::PreviewDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PreviewDialog>())
{
    ui_->setupUi(this);
    model_ = new RecordListModel(this);
    ui_->recordList->setModel(model_);
    ui_->searchEdit->installEventFilter(this);
    ui_->noteLabel->setWholeText(calvaro::ui::toBytes(ui_->noteLabel->text()));
    connect(
        ui_->searchEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) {
            model_->change([&text](calvaro::ui::PreviewModel& records) { records.search(calvaro::ui::toBytes(text)); });
            listChanged();
        });
    connect(ui_->recordList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPicked(); });
    setUpEditRows();
    showPicked();
}

void PreviewDialog::setUpEditRows()
{
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("editLayout"));
    for (std::size_t i = 0; i < calvaro::ui::kRecordTexts.size(); ++i) {
        const auto row = static_cast<int>(i);
        const QString name = i == 0 ? QStringLiteral("title") : QStringLiteral("copyright");
        auto* label = new QLabel(toQString(std::string(calvaro::ui::record_text_label(calvaro::ui::kRecordTexts[i]))));
        EditRow& edit = editRows_[i];
        edit.field = new QLineEdit;
        edit.field->setObjectName(name + QStringLiteral("Edit"));
        label->setBuddy(edit.field);
        edit.keep = new QPushButton(toQString(std::string(calvaro::ui::kKeepButton)));
        edit.keep->setObjectName(name + QStringLiteral("KeepButton"));
        edit.forget = new QPushButton(toQString(std::string(calvaro::ui::kForgetButton)));
        edit.forget->setObjectName(name + QStringLiteral("ForgetButton"));
        for (QPushButton* button : {edit.keep, edit.forget})
            button->setAutoDefault(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit.field, row, 1);
        grid->addWidget(edit.keep, row, 2);
        grid->addWidget(edit.forget, row, 3);
        connect(
            edit.keep, &QPushButton::clicked, this,
            [this, i] { calvaro::ui::reportingExceptions([this, i] { keepText(i); }); });
        connect(edit.forget, &QPushButton::clicked, this,
                [this, i] { calvaro::ui::reportingExceptions([this, i] { forgetText(i); }); });
        // Enter in the field keeps its text, rather than closing the dialog.
        connect(edit.field, &QLineEdit::returnPressed, this,
                [this, i] { calvaro::ui::reportingExceptions([this, i] { keepText(i); }); });
    }
    // Below the display's notes, where the user looks after picking a record.
    ui_->dialogLayout->insertLayout(ui_->dialogLayout->indexOf(ui_->cutLabel) + 1, grid);
}

void PreviewDialog::setOwnTitles(calvaro::EditStore* edits, const std::string& gamesPath)
{
    model_->records().set_edits(edits);
    model_->records().set_games_path(gamesPath);
}

void PreviewDialog::showEditsChanged()
{
    model_->records().edits_changed();
    model_->allRowsChanged();
    setStatus(model_->records().status());
    showPicked();
}

std::optional<std::size_t> PreviewDialog::pickedRow() const
{
    const int row = ui_->recordList->currentIndex().row();
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

void PreviewDialog::showPickedTexts()
{
    calvaro::ui::PreviewModel& records = model_->records();
    const std::optional<std::size_t> row = pickedRow();
    const bool refill = records.refill_edit_rows(row);
    for (std::size_t i = 0; i < editRows_.size(); ++i) {
        const calvaro::ui::PreviewModel::EditRow shown = records.edit_row(row, calvaro::ui::kRecordTexts[i]);
        EditRow& edit = editRows_[i];
        if (refill)
            edit.field->setText(toQString(shown.text));
        edit.field->setEnabled(shown.editable);
        edit.keep->setEnabled(shown.editable);
        edit.forget->setEnabled(shown.forgettable);
    }
}

void PreviewDialog::keepText(std::size_t which)
{
    const int row = ui_->recordList->currentIndex().row();
    if (row < 0)
        return;
    model_->records().keep(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which],
                           calvaro::ui::toBytes(editRows_[which].field->text()));
    showEditChanged(which);
}

void PreviewDialog::forgetText(std::size_t which)
{
    const int row = ui_->recordList->currentIndex().row();
    if (row < 0)
        return;
    model_->records().forget(static_cast<std::size_t>(row), calvaro::ui::kRecordTexts[which]);
    showEditChanged(which);
}

void PreviewDialog::showEditChanged(std::size_t which)
{
    model_->rowChanged(ui_->recordList->currentIndex().row());
    setStatus(model_->records().status());
    showPicked();
    // The row kept or forgotten shows its edit now; the other keeps what the
    // user may be typing there.
    editRows_[which].field->setText(
        toQString(model_->records().edit_row(pickedRow(), calvaro::ui::kRecordTexts[which]).text));
}

PreviewDialog::~PreviewDialog() = default;

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const calvaro::ui::SearchKey searchKey = key == Qt::Key_Down       ? calvaro::ui::SearchKey::Down
                                                 : key == Qt::Key_PageDown ? calvaro::ui::SearchKey::PageDown
                                                                           : calvaro::ui::SearchKey::Other;
        if (calvaro::ui::moves_into_list(searchKey) && listedCount() > 0) {
            ui_->recordList->setFocus(Qt::TabFocusReason);
            if (!ui_->recordList->currentIndex().isValid())
                pickListed(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::placeBeside(const QWidget* mainWindow, const QRect& fields)
{
    // The dialog's frame is not known before it is first shown: the usual
    // title bar and border are counted in.
    const QRect main = mainWindow->frameGeometry();
    const QScreen* screen = mainWindow->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : main;
    const int frameWidth = main.width() - mainWindow->width();
    const int frameHeight = main.height() - mainWindow->height();
    const QSize smallest = minimumSizeHint();
    const calvaro::ui::Rect frame = calvaro::ui::preview_frame(
        {main.x(), main.y(), main.width(), main.height()}, {fields.x(), fields.y(), fields.width(), fields.height()},
        {width() + frameWidth, height() + frameHeight},
        {smallest.width() + frameWidth, smallest.height() + frameHeight},
        {area.x(), area.y(), area.width(), area.height()});
    resize(frame.width - frameWidth, frame.height - frameHeight);
    move(frame.x, frame.y);
}

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    keepRoomForTexts();
}

void PreviewDialog::keepRoomForTexts()
{
    // The layout's own least height counts one line of each text; the lines
    // they wrap to at the present width are counted here, so that the dialog
    // is never made too short for them. A narrower dialog needs more lines,
    // and gets them when its width changes.
    QLayout* dialogLayout = layout();
    dialogLayout->activate();
    const int needed = dialogLayout->totalMinimumHeightForWidth(width());
    if (needed > 0 && needed != minimumHeight())
        setMinimumHeight(needed);
}

void PreviewDialog::setStatus(const std::string& text)
{
    ui_->statusLabel->setWholeText(text);
    keepRoomForTexts();
}

void PreviewDialog::showReading(const std::string& path)
{
    setStatus(calvaro::ui::reading_status(path));
    if (!isVisible())
        return;
    // A dialog shown a moment ago is not on the screen yet: the window system
    // maps it first (no input is taken meanwhile), then the whole dialog is
    // painted, so that the user sees what it reads before the reading starts.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow* window = windowHandle();
        if (window == nullptr || window->isExposed() || waited.elapsed() >= kMostWaitForScreenMs)
            break;
        QThread::msleep(kScreenPollMs);
    }
    repaint();
}

void PreviewDialog::loadHistory(const std::string& path)
{
    showReading(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    model_->change([&path](calvaro::ui::PreviewModel& records) { records.load(path); });
    // Clearing the search lists every record and shows the status.
    const QSignalBlocker quiet(ui_->searchEdit);
    ui_->searchEdit->clear();
    listChanged();
}

void PreviewDialog::listChanged()
{
    setStatus(model_->records().status());
    if (listedCount() > 0)
        pickListed(0);
    else
        showPicked();
}

void PreviewDialog::setGeometry(std::optional<calvaro::RowMode> mode, int columns, bool center)
{
    model_->records().set_geometry(mode, columns, center);
    showPicked();
}

int PreviewDialog::listedCount() const
{
    return model_->rowCount();
}

void PreviewDialog::pickListed(int row)
{
    ui_->recordList->setCurrentIndex(model_->index(row, 0));
    showPicked();
}

calvaro::ui::LcdDisplay* PreviewDialog::display() const
{
    return ui_->lcdDisplay;
}

QString PreviewDialog::statusText() const
{
    return ui_->statusLabel->wholeText();
}

QString PreviewDialog::cutText() const
{
    return ui_->cutLabel->wholeText();
}

void PreviewDialog::showPicked()
{
    const int row = ui_->recordList->currentIndex().row();
    calvaro::ui::PreviewDisplay shown =
        model_->records().display(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
    ui_->cutLabel->setWholeText(shown.note);
    keepRoomForTexts();
    if (!shown.message.empty())
        ui_->lcdDisplay->setMessage(toQString(shown.message));
    else
        ui_->lcdDisplay->setRows(std::move(shown.rows), std::move(shown.marked));
    showPickedTexts();
}
