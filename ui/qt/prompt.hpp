#pragma once
// The dialog that offers a too-long description or copyright text for editing,
// with a ruler under the edit field whose "!" marks the last column that fits.

#include "ui/front_end.hpp"

#include <QDialog>

#include <QSize>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class PromptDialog;
}

class PromptDialog : public QDialog {
    Q_OBJECT

public:
    explicit PromptDialog(QWidget* parent = nullptr);
    ~PromptDialog() override;

    // Shows the ruler under the edit field until the next call.
    void setRuler(const std::string& ruler);

    // Shows the dialog modally with the game line, the text and the ruler. ok is
    // true only when the user pressed OK; Cancel, Escape and the close box all
    // give false.
    calvaro::PromptResult promptForLongText(const calvaro::ui::PromptRequest& request);
    // The same for a game's name and text, under the ruler last set.
    calvaro::PromptResult promptForLongText(const std::string& name, const std::string& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeRuler();
    // Gives the explanation the height of its wrapped lines, and moves the
    // controls below it down (and the dialog's bottom) as far as it needs.
    void makeRoomForExplanation();

    std::string ruler_;
    // Where the form puts the controls below the explanation, and its size.
    std::vector<std::pair<QWidget*, int>> formTops_;
    QSize formSize_;

    std::unique_ptr<Ui::PromptDialog> ui_;
};
