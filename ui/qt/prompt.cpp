#include "prompt.hpp"

#include "dialog_look.hpp"
#include "text_codec.hpp"
#include "ui_prompt.h"

#include "ui/prompt.hpp"

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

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

TPromptForm::TPromptForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PromptForm>())
{
    ui_->setupUi(this);
    setFont(calvaro::ui::dialogFont());
    ui_->PromptEdit->setFont(calvaro::ui::fixedFont(kFixedFontPixels));
    ui_->LengthIndicator->setFont(calvaro::ui::fixedFont(kFixedFontPixels));
    QPalette grey = ui_->LengthIndicator->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    ui_->LengthIndicator->setPalette(grey);
    calvaro::ui::setOkPicture(ui_->BitBtn1);
    calvaro::ui::setCancelPicture(ui_->BitBtn2);

    // The system font may be wider than the one the form was laid out with.
    calvaro::ui::widenToFitCaption(ui_->PromptCheck);
    const int wrappedHeight = ui_->StaticText2->heightForWidth(ui_->StaticText2->width());
    if (wrappedHeight > ui_->StaticText2->height())
        ui_->StaticText2->resize(ui_->StaticText2->width(), wrappedHeight);
    ui_->GameName->adjustSize();
    placeRuler();
    calvaro::ui::fixDialogSize(this);
}

TPromptForm::~TPromptForm() = default;

void TPromptForm::setRuler(const std::string& ruler)
{
    ruler_ = ruler;
    ui_->LengthIndicator->setText(calvaro::ui::toQString(ruler));
    placeRuler();
}

void TPromptForm::placeRuler()
{
    // The ruler's first digit stands under the edit's first character.
    QLabel* ruler = ui_->LengthIndicator;
    ruler->adjustSize();
    ruler->move(textLeftOf(ui_->PromptEdit), ruler->y());
}

calvaro::PromptResult TPromptForm::PromptForLongText(const std::string& name, const std::string& text)
{
    return PromptForLongText(calvaro::ui::prompt_request(name, text, ruler_));
}

calvaro::PromptResult TPromptForm::PromptForLongText(const calvaro::ui::PromptRequest& request)
{
    if (request.ruler != ruler_)
        setRuler(request.ruler);
    ui_->GameName->setText(calvaro::ui::toQString(request.game));
    ui_->GameName->adjustSize();
    QLineEdit* edit = ui_->PromptEdit;
    edit->setText(calvaro::ui::toQString(request.text));
    // The whole text is selected, ready to be replaced, but the cursor stands at its
    // start so the edit shows the beginning, where the ruler counts from.
    edit->setSelection(static_cast<int>(edit->text().size()), -static_cast<int>(edit->text().size()));
    edit->setFocus();
    calvaro::ui::centreOnScreen(this);

    calvaro::PromptResult result;
    result.ok = exec() == QDialog::Accepted;
    result.text = calvaro::ui::toBytes(ui_->PromptEdit->text());
    result.dont_prompt_again = ui_->PromptCheck->isChecked();
    return result;
}
