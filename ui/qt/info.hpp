#pragma once
// The program information dialog: the program's title and short usage notes.

#include <QDialog>

#include <memory>

namespace Ui {
class InfoDialog;
}

class InfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit InfoDialog(QWidget* owner);
    ~InfoDialog() override;

    // Creates the dialog, shows it modally and frees it when it closes.
    static void showInfo(QWidget* owner);

private:
    void fitTextToFont();

    std::unique_ptr<Ui::InfoDialog> ui_;
};
