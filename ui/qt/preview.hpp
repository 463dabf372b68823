#pragma once
// The LCD preview: lists the records of the history file named in the main
// window, and shows the display of the one picked, as the main window's columns,
// rows and centring lay it out, following them as they change. The records,
// the search, the rows and their marks are ui/'s preview model.

#include "conversion/conversion_settings.hpp"
#include "ui/preview.hpp"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace calvaro {
class EditStore;
}

namespace Ui {
class PreviewDialog;
}

namespace calvaro::ui {
class LcdDisplay;
class RecordListModel;
}  // namespace calvaro::ui

class PreviewDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreviewDialog(QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Reads the history file (either form, as a stream) and lists its records by
    // first name and title. A file that cannot be read shows the run's message.
    void loadHistory(const std::string& path);

    // The user's own titles: the remembered edits that the display shows and
    // that the edit rows change (null: none), and the games the next
    // loadHistory() keeps the records to (empty: every game).
    void setOwnTitles(calvaro::EditStore* edits, const std::string& gamesPath);

    // A run stored answers in the edits: the marks, the status and the display follow.
    void showEditsChanged();

    // Moves the dialog beside the main window, where it hides none of its
    // fields; where the screen has no room for that, over the main window but
    // clear of fields (global coordinates), the controls that it follows.
    void placeBeside(const QWidget* mainWindow, const QRect& fields);

    // The geometry the display follows.
    void setGeometry(std::optional<calvaro::RowMode> mode, int columns, bool center);

    // The records listed (after the search), and picking one, as the user would.
    int listedCount() const;
    void pickListed(int row);
    calvaro::ui::LcdDisplay* display() const;
    QString statusText() const;
    QString cutText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicked();
    // After the records listed changed (a search, a load): the status, and the
    // first record picked.
    void listChanged();
    void setStatus(const std::string& text);
    // Shows that the file is being read, on the screen before the read starts.
    void showReading(const std::string& path);
    // Keeps the dialog tall enough for its texts' wrapped lines at its width.
    void keepRoomForTexts();
    // The rows that edit the picked record's title and copyright text.
    void setUpEditRows();
    std::optional<std::size_t> pickedRow() const;
    void showPickedTexts();
    void keepText(std::size_t which);
    void forgetText(std::size_t which);
    // After an edit changed: the list's mark, the status and the display.
    // After the edit row which was kept or forgotten.
    void showEditChanged(std::size_t which);

    std::unique_ptr<Ui::PreviewDialog> ui_;
    calvaro::ui::RecordListModel* model_ = nullptr;
    struct EditRow {
        QLineEdit* field = nullptr;
        QPushButton* keep = nullptr;
        QPushButton* forget = nullptr;
    };
    std::array<EditRow, calvaro::ui::kRecordTexts.size()> editRows_;
};
