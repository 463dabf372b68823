#include "prompt.hpp"

#include "dialog_look.hpp"
#include "text_codec.hpp"
#include "ui_prompt.h"

#include "ui/prompt.hpp"

#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <initializer_list>

namespace {

// QLineEdit draws its text this many pixels inside its contents rectangle.
constexpr int kLineEditTextMargin = 2;
constexpr int kFixedFontPixels = 12;

// Where the first character of the edit's text stands, in its parent's coordinates,
// while the text is not scrolled.
int textLeftOf(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return edit->x() + contents.left() + edit->textMargins().left() + kLineEditTextMargin;
}

}  // namespace

PromptDialog::PromptDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PromptDialog>())
{
    ui_->setupUi(this);
    setFont(calvaro::ui::dialogFont());
    ui_->longTextEdit->setFont(calvaro::ui::fixedFont(kFixedFontPixels));
    ui_->rulerLabel->setFont(calvaro::ui::fixedFont(kFixedFontPixels));
    QPalette grey = ui_->rulerLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    ui_->rulerLabel->setPalette(grey);
    calvaro::ui::setOkPicture(ui_->okButton);
    calvaro::ui::setCancelPicture(ui_->cancelButton);

    // The system font may be wider than the one the form was laid out with.
    calvaro::ui::widenToFitCaption(ui_->dontPromptAgainCheck);
    ui_->gameLabel->adjustSize();
    formSize_ = size();
    for (QWidget* below : std::initializer_list<QWidget*>{ui_->longTextEdit, ui_->rulerLabel, ui_->dontPromptAgainCheck,
                                                          ui_->okButton, ui_->cancelButton})
        formTops_.emplace_back(below, below->y());
    makeRoomForExplanation();
    placeRuler();
    calvaro::ui::fixDialogSize(this);
}

void PromptDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another font (another DPI, say) wraps the explanation anew.
    if (event->type() == QEvent::FontChange && !formTops_.empty()) {
        makeRoomForExplanation();
        placeRuler();
    }
}

void PromptDialog::makeRoomForExplanation()
{
    // The form's height of the explanation, and the least room left between
    // its lines and the edit field (the form leaves five pixels).
    constexpr int kFormHeight = 25;
    constexpr int kLeastGap = 2;
    QLabel* explanation = ui_->explanationLabel;
    explanation->resize(explanation->width(), std::max(kFormHeight, explanation->heightForWidth(explanation->width())));
    const int lower = std::max(0, explanation->y() + explanation->height() + kLeastGap - formTops_.front().second);
    for (const auto& [control, top] : formTops_)
        control->move(control->x(), top + lower);
    setFixedSize(formSize_.width(), formSize_.height() + lower);
}

PromptDialog::~PromptDialog() = default;

void PromptDialog::setRuler(const std::string& ruler)
{
    ruler_ = ruler;
    ui_->rulerLabel->setText(calvaro::ui::toQString(ruler));
    placeRuler();
}

void PromptDialog::placeRuler()
{
    // The ruler's first digit stands under the edit's first character.
    QLabel* ruler = ui_->rulerLabel;
    ruler->adjustSize();
    ruler->move(textLeftOf(ui_->longTextEdit), ruler->y());
}

calvaro::PromptResult PromptDialog::promptForLongText(const std::string& name, const std::string& text)
{
    return promptForLongText(calvaro::ui::prompt_request(name, text, ruler_));
}

calvaro::PromptResult PromptDialog::promptForLongText(const calvaro::ui::PromptRequest& request)
{
    if (request.ruler != ruler_)
        setRuler(request.ruler);
    ui_->gameLabel->setText(calvaro::ui::toQString(request.game));
    ui_->gameLabel->adjustSize();
    QLineEdit* edit = ui_->longTextEdit;
    edit->setText(calvaro::ui::toQString(request.text));
    // The whole text is selected, ready to be replaced, but the cursor stands at its
    // start so the edit shows the beginning, where the ruler counts from.
    edit->setSelection(static_cast<int>(edit->text().size()), -static_cast<int>(edit->text().size()));
    edit->setFocus();
    calvaro::ui::centreOnScreen(this);

    calvaro::PromptResult result;
    result.ok = exec() == QDialog::Accepted;
    result.text = calvaro::ui::toBytes(ui_->longTextEdit->text());
    result.dont_prompt_again = ui_->dontPromptAgainCheck->isChecked();
    return result;
}
