#include "info.hpp"

#include "dialog_look.hpp"
#include "text_codec.hpp"
#include "ui_info.h"

#include "ui/info.hpp"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The line height that the text box's design size was made for.
constexpr int kDesignLineSpacing = 13;
// Room for the rounding of the glyphs' fractional widths.
constexpr int kLineSlack = 2;

QString infoText()
{
    return calvaro::ui::toQString(calvaro::ui::info_text());
}

}  // namespace

InfoDialog::InfoDialog(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::InfoDialog>())
{
    ui_->setupUi(this);
    setFont(calvaro::ui::dialogFont());
    calvaro::ui::setOkPicture(ui_->okButton);
    ui_->infoView->setPlainText(infoText());
    ui_->okButton->setFocus();
    fitTextToFont();
    calvaro::ui::fixDialogSize(this);
    calvaro::ui::centreOnScreen(this);
}

InfoDialog::~InfoDialog() = default;

void InfoDialog::fitTextToFont()
{
    // The text's lines were cut for a narrow font: the box grows until its
    // widest line fits, so that no line wraps with a word on its own, and keeps
    // at least as many lines in view as at its design size.
    QPlainTextEdit* memo = ui_->infoView;
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    // Blanks at a line's end hang past the edge and never wrap it.
    for (const QString& line : infoText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
    // The box's frame, its scroll bar and the text's margins (the box has not
    // laid out its viewport yet).
    const int scrollBar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo->verticalScrollBar());
    const int margins = 2 * memo->frameWidth() + scrollBar +
                        2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) + kLineSlack;
    const int extraWidth = std::max(0, widest + margins - memo->width());
    const int extraHeight = std::max(0, memo->height() * metrics.lineSpacing() / kDesignLineSpacing - memo->height());
    memo->resize(memo->width() + extraWidth, memo->height() + extraHeight);
    QPushButton* ok = ui_->okButton;
    ok->move(ok->x() + extraWidth / 2, ok->y() + extraHeight);
    resize(width() + extraWidth, height() + extraHeight);
}

void InfoDialog::showInfo(QWidget* owner)
{
    InfoDialog form(owner);
    form.exec();
}
