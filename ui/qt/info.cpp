#include "info.hpp"

#include "dialog_look.hpp"
#include "ui_info.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The line height that the text box's design size was made for.
constexpr int kDesignLineSpacing = 13;
// Room for the rounding of the glyphs' fractional widths.
constexpr int kLineSlack = 2;

}  // namespace

namespace calvaro::ui {

QString infoText()
{
    // Several lines end in a blank: they are part of the text.
    static const char* const kLines[] = {
        "Calvaro",
        "-------------------------------------------",
        "Copyright (c) 2026 The Calvaro developers",
        "Free software under the MIT License (see LICENSE).",
        "",
        "This small utility creates a \"list.lcd\" file for use with  ",
        "Ulvenix with a LCD-display attached.",
        "It uses a standard MAME \"history.dat\" as input, and ",
        "creates a \"list.lcd\" file as output. It can center texts, ",
        "truncate too long lines and even prompt you if you want to ",
        "manually edit each long line.",
        "",
        "You can set the number of columns and rows of your ",
        "LCD. Depending on how many rows your display has, the ",
        "output will be displayed in different ways:",
        "1 row: Game name and copyright/vendor info will be ",
        "displayed on the same row.",
        "2 rows: Game name will be displayed on row 1 and ",
        "copyright/vendor info will be displayed on row 2.",
        "4 rows: Line 1 and 2 will be used for the game name and ",
        "line 3 and 4 for game copyright/vendor info.",
        "",
        "Suggested values for some fields:",
        "Display header: \\c",
        "(Blanks the display)",
        "",
        "Display footer: (blank)",
        "",
        "Default pre info: *",
        "(Displays a star before game names that are not ",
        "recognized)",
        "",
        "Default post info: *\\r\\nNo info available",
        "(Displays a star and a default text after game names that ",
        "are not recognized)",
        "",
        "Delimiter: \\r\\n",
        "(Creates a line break between game name and ",
        "copyrigh/vendor info)",
        "",
        "Feel free to report successful use, suggestions, bug ",
        "reports etc! My email is " CALVARO_CONTACT,
        "",
        "The latest version of this utility should always be available ",
        "here:",
        CALVARO_HOMEPAGE,
    };
    QStringList lines;
    for (const char* line : kLines)
        lines.append(QString::fromLatin1(line));
    return lines.join(u'\n');
}

}  // namespace calvaro::ui

TInfoForm::TInfoForm(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::InfoForm>())
{
    ui_->setupUi(this);
    setFont(calvaro::ui::dialogFont());
    calvaro::ui::setOkPicture(ui_->BitBtn1);
    ui_->Memo1->setPlainText(calvaro::ui::infoText());
    ui_->BitBtn1->setFocus();
    fitTextToFont();
    calvaro::ui::fixDialogSize(this);
    calvaro::ui::centreOnScreen(this);
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::fitTextToFont()
{
    // The text's lines were cut for a narrow font: the box grows until its
    // widest line fits, so that no line wraps with a word on its own, and keeps
    // at least as many lines in view as at its design size.
    QPlainTextEdit* memo = ui_->Memo1;
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    // Blanks at a line's end hang past the edge and never wrap it.
    for (const QString& line : calvaro::ui::infoText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
    // The box's frame, its scroll bar and the text's margins (the box has not
    // laid out its viewport yet).
    const int scrollBar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo->verticalScrollBar());
    const int margins = 2 * memo->frameWidth() + scrollBar +
                        2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) + kLineSlack;
    const int extraWidth = std::max(0, widest + margins - memo->width());
    const int extraHeight = std::max(0, memo->height() * metrics.lineSpacing() / kDesignLineSpacing - memo->height());
    memo->resize(memo->width() + extraWidth, memo->height() + extraHeight);
    QPushButton* ok = ui_->BitBtn1;
    ok->move(ok->x() + extraWidth / 2, ok->y() + extraHeight);
    resize(width() + extraWidth, height() + extraHeight);
}

void TInfoForm::showInfo(QWidget* owner)
{
    TInfoForm form(owner);
    form.exec();
}
