#include "info.hpp"

#include "dialog_look.hpp"
#include "ui_info.h"

#include <QStringList>

namespace calvaro::ui {

QString infoText()
{
    // Several lines end in a blank: they are part of the text.
    static const char* const kLines[] = {
        "Calvaro",
        "-------------------------------------------",
        "Copyright (c) the Calvaro developers",
        "Free software; see the README for terms.",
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
        "reports etc! My email is calvaro@example.org",
        "",
        "The latest version of this utility should always be available ",
        "here:",
        "https://calvaro.example.org/",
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
    calvaro::ui::fixDialogSize(this);
    calvaro::ui::centreOnScreen(this);
}

TInfoForm::~TInfoForm() = default;

void TInfoForm::showInfo(QWidget* owner)
{
    TInfoForm form(owner);
    form.exec();
}
