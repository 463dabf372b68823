#include "preview.hpp"

#include "lcd_display.hpp"
#include "text_codec.hpp"
#include "ui_preview.h"

#include "conversion/display.hpp"
#include "conversion/files.hpp"
#include "conversion/history_records.hpp"
#include "conversion/preview.hpp"
#include "conversion/run.hpp"

#include <QAbstractListModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScopeGuard>

namespace calvaro::ui {

// The records of the history file, as the list shows them: the first name and
// the title. Only each record's names and biography line are kept; a search
// keeps the records whose name or title holds its text.
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    struct Record {
        std::vector<std::string> names;
        std::string biography;
    };

    void setRecords(std::vector<Record> records)
    {
        beginResetModel();
        records_ = std::move(records);
        listAll();
        endResetModel();
    }

    void search(const QString& text)
    {
        beginResetModel();
        if (text.isEmpty()) {
            listAll();
        } else {
            listed_.clear();
            for (std::size_t i = 0; i < records_.size(); ++i)
                if (matches(records_[i], text))
                    listed_.push_back(i);
        }
        endResetModel();
    }

    const Record* record(int row) const
    {
        return row >= 0 && row < rowCount() ? &records_[listed_[static_cast<std::size_t>(row)]] : nullptr;
    }

    std::size_t recordCount() const { return records_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(listed_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Record* r = record(index.row());
        if (r == nullptr || role != Qt::DisplayRole)
            return {};
        const QString name = r->names.empty() ? QString() : toQString(r->names.front());
        return name + QStringLiteral("   ") + title(*r);
    }

private:
    static QString title(const Record& r)
    {
        Biography bio;
        split_biography(r.biography, bio);
        return toQString(bio.GameDesc);
    }

    static bool matches(const Record& r, const QString& text)
    {
        for (const std::string& name : r.names)
            if (toQString(name).contains(text, Qt::CaseInsensitive))
                return true;
        return title(r).contains(text, Qt::CaseInsensitive);
    }

    void listAll()
    {
        listed_.resize(records_.size());
        for (std::size_t i = 0; i < listed_.size(); ++i)
            listed_[i] = i;
    }

    std::vector<Record> records_;
    std::vector<std::size_t> listed_;
};

}  // namespace calvaro::ui

using calvaro::ui::RecordListModel;
using calvaro::ui::toQString;

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PreviewForm>())
{
    ui_->setupUi(this);
    model_ = new RecordListModel(this);
    ui_->RecordList->setModel(model_);
    connect(
        ui_->SearchEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) {
            model_->search(text);
            if (listedCount() > 0)
                pickListed(0);
            else
                showPicked();
        });
    connect(ui_->RecordList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showPicked(); });
    showPicked();
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::loadHistory(const std::string& path)
{
    std::vector<RecordListModel::Record> records;
    ui_->StatusLabel->setText(tr("Reading %1 ...").arg(toQString(path)));
    ui_->StatusLabel->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QString status;
    const calvaro::RunOptions windowRules;  // a regular file, read as a run reads it
    if (const std::string refusal = calvaro::history_refusal(path, windowRules); !refusal.empty()) {
        status = toQString(refusal);
    } else {
        try {
            calvaro::InputFile input(path);
            calvaro::read_records(input, windowRules.encoding, path,
                                  [&records](const calvaro::NameList& names, const std::string& biography) {
                                      records.push_back({names.strings(), biography});
                                  });
            input.close();
            status = records.size() == 1 ? tr("1 record") : tr("%1 records").arg(records.size());
        } catch (const calvaro::FileError& error) {
            status = toQString(error.what());
            records.clear();
        }
    }
    model_->setRecords(std::move(records));
    ui_->SearchEdit->clear();
    ui_->StatusLabel->setText(status);
    if (listedCount() > 0)
        pickListed(0);
    else
        showPicked();
}

void TPreviewForm::setGeometry(std::optional<calvaro::RowMode> mode, int columns, bool center)
{
    mode_ = mode;
    columns_ = columns;
    center_ = center;
    showPicked();
}

int TPreviewForm::listedCount() const
{
    return model_->rowCount();
}

void TPreviewForm::pickListed(int row)
{
    ui_->RecordList->setCurrentIndex(model_->index(row, 0));
    showPicked();
}

calvaro::ui::LcdDisplay* TPreviewForm::display() const
{
    return ui_->LcdPanel;
}

QString TPreviewForm::statusText() const
{
    return ui_->StatusLabel->text();
}

QString TPreviewForm::cutText() const
{
    return ui_->CutLabel->text();
}

void TPreviewForm::showPicked()
{
    ui_->CutLabel->clear();
    if (const auto refusal = calvaro::geometry_refusal(mode_, columns_)) {
        ui_->LcdPanel->setMessage(toQString(*refusal));
        return;
    }
    const calvaro::DisplayGeometry geometry{*mode_, columns_, center_};
    const RecordListModel::Record* record = model_->record(ui_->RecordList->currentIndex().row());
    calvaro::FittedEntry entry;
    if (record != nullptr)
        calvaro::fit_entry(record->biography, geometry, entry);
    std::vector<std::string> rows = calvaro::display_rows(entry.rows, geometry);
    // The rows that hold a text cut to fit, which a run with prompting offers for editing.
    std::vector<bool> cut(rows.size(), false);
    switch (geometry.mode) {
    case calvaro::RowMode::One: cut[0] = entry.desc_cut || entry.copyright_cut; break;
    case calvaro::RowMode::Two: cut = {entry.desc_cut, entry.copyright_cut}; break;
    case calvaro::RowMode::Four:
        cut = {entry.desc_cut, entry.desc_cut && !entry.rows.DescRow2.empty(), entry.copyright_cut,
               entry.copyright_cut && !entry.rows.CopyRow2.empty()};
        break;
    }
    ui_->LcdPanel->setRows(std::move(rows), std::move(cut));
    if (entry.desc_cut && entry.copyright_cut)
        ui_->CutLabel->setText(tr("The title and the copyright text are cut to fit (marked)."));
    else if (entry.desc_cut)
        ui_->CutLabel->setText(tr("The title is cut to fit (marked)."));
    else if (entry.copyright_cut)
        ui_->CutLabel->setText(tr("The copyright text is cut to fit (marked)."));
}
