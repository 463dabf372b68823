// The long-text prompt dialog and the program info dialog.

#include "ui/info.hpp"
#include "ui/qt/info.hpp"
#include "ui/qt/prompt.hpp"
#include "ui/qt/text_codec.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// How the user closes the prompt.
enum class Close { OkButton, EnterKey, CancelButton, EscapeKey, CloseBox };

// Looks a child widget up by type and object name and stops the whole test run through qFatal when
// there is none, so every caller can dereference the result at once and a misnamed control is
// reported by its name instead of crashing.
template <typename T>
T* control(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("the form has no %s", name);
    return found;
}

// What the open dialog showed, captured inside its event loop after promptForLongText has filled
// it and before the user callback acts; the test reads it after the prompt returns.
struct SeenPrompt {
    bool shown = false;
    QString gameName;
    QString editText;
};

// Runs the prompt; `user` acts on the open dialog as soon as its event loop runs.
calvaro::PromptResult prompt(PromptDialog& form, const std::string& name, const std::string& text,
                             const std::function<void(PromptDialog&)>& user, SeenPrompt* seen = nullptr)
{
    // A zero-delay single shot fires only once an event loop runs, here the modal loop that
    // promptForLongText enters, so the lambda sees the dialog open and filled. Because the timer's
    // context is the form, it is dropped if the form goes first. user is captured by copy, so a
    // temporary callable such as the one closeWith returns stays valid.
    QTimer::singleShot(0, &form, [&form, user, seen] {
        if (seen != nullptr)
            *seen = {form.isVisible(), control<QLabel>(form, "gameLabel")->text(),
                     control<QLineEdit>(form, "longTextEdit")->text()};
        user(form);
    });
    // Blocks until the dialog closes, so the queued callback must close it or the call never
    // returns.
    return form.promptForLongText(name, text);
}

void close(PromptDialog& form, Close how)
{
    // Keys go to the focused widget, as a real keystroke would, so Return and Escape reach the
    // dialog through its own handling; the form is the target when nothing has focus.
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
    switch (how) {
    case Close::OkButton: QTest::mouseClick(control<QPushButton>(form, "okButton"), Qt::LeftButton); break;
    case Close::EnterKey: QTest::keyClick(focus, Qt::Key_Return); break;
    case Close::CancelButton: QTest::mouseClick(control<QPushButton>(form, "cancelButton"), Qt::LeftButton); break;
    case Close::EscapeKey: QTest::keyClick(focus, Qt::Key_Escape); break;
    // QWidget::close sends the close event that the title bar's close box would send.
    case Close::CloseBox: form.close(); break;
    }
}

// A callback that only closes the dialog, for tests that need nothing done first.
std::function<void(PromptDialog&)> closeWith(Close how)
{
    return [how](PromptDialog& form) { close(form, how); };
}

void setTick(PromptDialog& form, bool ticked)
{
    auto* check = control<QCheckBox>(form, "dontPromptAgainCheck");
    // A click toggles the box, so it is clicked only when its state differs from the one wanted;
    // it lands 6 pixels from the left edge at mid height, where the indicator sits in a
    // left-to-right layout.
    if (check->isChecked() != ticked)
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

// The leftmost column, in form coordinates, holding ink of text drawn in `ink`
// colour inside `area` of the picture.
int firstInkColumn(const QImage& picture, const QRect& area, QRgb ink)
{
    // The background gray is read from the area's top-right pixel, so text is assumed not to reach
    // that corner.
    const int background = qGray(picture.pixel(area.right(), area.top()));
    const int inkGray = qGray(ink);
    // Columns are scanned left to right and each top to bottom, so the first hit is the leftmost
    // column with ink.
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int gray = qGray(picture.pixel(x, y));
            // A pixel counts as ink when it differs from the background by more than half the gap
            // to the ink's gray: with background 255 and ink 0, the gap is 255 and only grays of
            // 127 or less count, which ignores faint antialiased edges.
            if (2 * std::abs(background - gray) > std::abs(background - inkGray))
                return x;
        }
    }
    // -1 when no pixel in the area passes the test.
    return -1;
}

// Controls whose caption is cut off at the present fonts.
QStringList clippedCaptions(QWidget& form)
{
    QStringList clipped;
    // findChildren searches the whole tree, so nested controls are checked too; unnamed widgets
    // are skipped because each report line names the control.
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue;
        bool fits = true;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The style's minimum button width is no caption width: measure the picture
            // and the text with the button's margins.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            // Width needed is the caption's advance plus the icon width plus 4, plus margin and
            // frame on both sides: a 40-pixel caption, 16-pixel icon, margin 6 and frame 2 give 40
            // + 16 + 4 + 16 = 76.
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width() +
                               4 + 2 * (margin + frame);
            fits = needed <= button->width() && button->sizeHint().height() <= button->height();
        } else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->wordWrap()) {
            // A word-wrapping label fits when the height its text needs at its present width is no
            // more than its height; its size hint's width says nothing about how it wraps.
            fits = label->heightForWidth(label->width()) <= label->height();
        } else if (label != nullptr || qobject_cast<QCheckBox*>(widget) != nullptr) {
            // Other labels and check boxes must be as wide as their size hint and may be up to 4
            // pixels short of it in height; widgets of any other type always count as fitting.
            fits = widget->sizeHint().width() <= widget->width() && widget->sizeHint().height() <= widget->height() + 4;
        }
        if (!fits) {
            // Each entry gives the control's actual and hinted sizes, so a failure shows by how
            // much it is short.
            clipped << QString("%1 is %2x%3, needs %4x%5")
                           .arg(widget->objectName())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(widget->sizeHint().width())
                           .arg(widget->sizeHint().height());
        }
    }
    return clipped;
}

// How many lines the text takes when it wraps as a text box wraps it.
int linesAtWidth(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // This mode breaks at word boundaries and breaks inside a word only when that word alone is
    // wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line takes as much of the remaining text as fits in width; createLine returns an
        // invalid line once the text is used up, which ends the count.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

// Registers Close with the meta-type system so addColumn<Close> and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(Close)

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void promptFormHasItsControls()
    {
        PromptDialog form;
        QCOMPARE(form.objectName(), QString("promptDialog"));
        QCOMPARE(form.windowTitle(), QString("Game description/copyright too long!"));
        QCOMPARE(form.size(), QSize(338, 195));
        // Equal minimum and maximum sizes keep the dialog at one fixed size.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(control<QLabel>(form, "explanationLabel")->text(),
                 QString("The game description or copyright is too long, please edit it below:"));
        QCOMPARE(control<QCheckBox>(form, "dontPromptAgainCheck")->text(),
                 QString("Don't prompt me again, truncate instead!"));
        QVERIFY(!control<QCheckBox>(form, "dontPromptAgainCheck")->isChecked());
        QVERIFY(control<QPushButton>(form, "okButton")->isDefault());
        QCOMPARE(control<QPushButton>(form, "cancelButton")->text(), QString("Cancel"));
        const QFontMetrics editFont(control<QLineEdit>(form, "longTextEdit")->font());
        for (QChar ch : QString("W.M!1 ~"))
            QCOMPARE(editFont.horizontalAdvance(ch), editFont.horizontalAdvance(u'i'));  // fixed pitch
        // A null pixmap at 18 pixels means the button has no icon.
        QVERIFY(!control<QPushButton>(form, "okButton")->icon().pixmap(18).isNull());
        QVERIFY(!control<QPushButton>(form, "cancelButton")->icon().pixmap(18).isNull());
        QCOMPARE(control<QLabel>(form, "rulerLabel")->text(), QString("123456789012345678901234567890123456789^"));

        // Tab goes edit, OK, Cancel, check box.
        QStringList order;
        QWidget* widget = control<QLineEdit>(form, "longTextEdit");
        for (int i = 0; i < 4; ++i) {
            order << widget->objectName();
            // Steps along the focus chain past widgets that take no focus and unnamed ones, so
            // only named tab stops are recorded, four in all.
            do {
                widget = widget->nextInFocusChain();
            } while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty());
        }
        QCOMPARE(order, (QStringList{"longTextEdit", "okButton", "cancelButton", "dontPromptAgainCheck"}));
        const QStringList clipped = clippedCaptions(form);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    }

    // At a larger font (a higher DPI, another system's fonts) the explanation
    // wraps to more lines: it keeps them all, above the edit field, and the
    // controls below move down inside the dialog.
    void promptExplanationReadsWholeAboveTheEdit()
    {
        // A new form for each point size, so every size starts from the design layout.
        for (const int points : {8, 11, 14, 20}) {
            PromptDialog form;
            QFont font = form.font();
            font.setPointSize(points);
            form.setFont(font);
            const auto* explanation = control<QLabel>(form, "explanationLabel");
            const auto* edit = control<QLineEdit>(form, "longTextEdit");
            // The label must be tall enough for every wrapped line of its text at its present
            // width.
            QVERIFY2(explanation->heightForWidth(explanation->width()) <= explanation->height(),
                     qPrintable(QString("%1 pt: %2 high, needs %3")
                                    .arg(points)
                                    .arg(explanation->height())
                                    .arg(explanation->heightForWidth(explanation->width()))));
            // The explanation's last pixel row must lie strictly above the edit's first.
            QVERIFY2(explanation->geometry().bottom() < edit->geometry().top(),
                     qPrintable(QString("%1 pt: the explanation ends at %2, the edit starts at %3")
                                    .arg(points)
                                    .arg(explanation->geometry().bottom())
                                    .arg(edit->geometry().top())));
            QWidget* below[] = {control<QLabel>(form, "rulerLabel"), control<QCheckBox>(form, "dontPromptAgainCheck"),
                                control<QPushButton>(form, "okButton")};
            QWidget* above = control<QLineEdit>(form, "longTextEdit");
            // Each of ruler, check box and OK must lie lower than the control before it, starting
            // from the edit.
            for (QWidget* widget : below) {
                QVERIFY2(widget->y() > above->y(), qPrintable(widget->objectName()));
                above = widget;
            }
            // Cancel must lie wholly inside the dialog, and the dialog must stay fixed in size at
            // every font.
            QVERIFY(form.rect().contains(control<QPushButton>(form, "cancelButton")->geometry()));
            QCOMPARE(form.minimumSize(), form.maximumSize());
        }
    }

    // Ten rows: each of the five ways of closing, with the check box left clear and then ticked;
    // ok is true only for OK and Enter. A row name reads, for instance, "Escape, don't prompt
    // again".
    void promptClosesWithTheUsersChoice_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("ok");
        const struct {
            const char* name;
            Close how;
            bool ok;
        } ways[] = {
            {"OK", Close::OkButton, true},          {"Enter", Close::EnterKey, true},
            {"Cancel", Close::CancelButton, false}, {"Escape", Close::EscapeKey, false},
            {"close box", Close::CloseBox, false},
        };
        for (const auto& way : ways)
            for (bool tick : {false, true})
                QTest::addRow("%s%s", way.name, tick ? ", don't prompt again" : "") << way.how << tick << way.ok;
    }

    void promptClosesWithTheUsersChoice()
    {
        QFETCH(Close, how);
        QFETCH(bool, tick);
        QFETCH(bool, ok);
        PromptDialog form;
        SeenPrompt seen;
        const std::string text = "Moon Racer (Example Corp, 1981, a text far too long for the display)";
        const auto result = prompt(
            form, "puckman", text,
            [&](PromptDialog& f) {
                setTick(f, tick);
                close(f, how);
            },
            &seen);
        QVERIFY(seen.shown);
        QCOMPARE(seen.gameName, QString("Game: puckman"));
        QCOMPARE(seen.editText, QString::fromStdString(text));
        QCOMPARE(result.ok, ok);
        // The text comes back as given whichever way the dialog closed, cancelled ones included.
        QCOMPARE(result.text, text);
        // The check box state is returned even when the user cancels.
        QCOMPARE(result.dont_prompt_again, tick);
        QVERIFY(!form.isVisible());
    }

    // The dialog stands in the middle of the screen, in the same place at every showing.
    void promptAppearsInTheSamePlaceEachTime()
    {
        PromptDialog form;
        QList<QRect> places;
        const auto note = [&places](PromptDialog& f) {
            places << f.geometry();
            // Moving the dialog before closing shows whether the next showing puts it back or
            // keeps the dragged place.
            f.move(f.pos() + QPoint(40, 30));  // the user drags it away
            close(f, Close::OkButton);
        };
        for (const char* name : {"first", "second", "third"})
            prompt(form, name, "text", note);
        QCOMPARE(places.size(), qsizetype(3));
        QCOMPARE(places[1], places[0]);
        QCOMPARE(places[2], places[0]);
        const QPoint middle = form.screen()->availableGeometry().center();
        // The centre may be off by 2 pixels in x and y together, to allow for rounding when a size
        // is odd.
        QVERIFY2((places[0].center() - middle).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(places[0].center().x()).arg(places[0].center().y())));
    }

    // One form serves five prompts: the tick set while cancelling the first stays through the next
    // two, however they close, and stays clear once the fourth clears it.
    void checkBoxKeepsItsStateBetweenShowings()
    {
        PromptDialog form;
        auto tickThenCancel = [](PromptDialog& f) {
            setTick(f, true);
            close(f, Close::CancelButton);
        };
        QVERIFY(prompt(form, "a", "first", tickThenCancel).dont_prompt_again);
        QVERIFY(prompt(form, "b", "second", closeWith(Close::OkButton)).dont_prompt_again);
        QVERIFY(prompt(form, "c", "third", closeWith(Close::CloseBox)).dont_prompt_again);
        auto untickThenOk = [](PromptDialog& f) {
            setTick(f, false);
            close(f, Close::OkButton);
        };
        QVERIFY(!prompt(form, "d", "fourth", untickThenOk).dont_prompt_again);
        QVERIFY(!prompt(form, "e", "fifth", closeWith(Close::OkButton)).dont_prompt_again);
    }

    void editLongerThanTheRulerIsAcceptedUnchanged()
    {
        PromptDialog form;
        // The ruler is 20 characters while the text is longer, and no truncation is expected on
        // OK.
        form.setRuler("1234567890123456789!");
        auto typeThenOk = [](PromptDialog& f) {
            auto* edit = control<QLineEdit>(f, "longTextEdit");
            // End first, so the typed words are appended rather than replacing the text selected
            // at opening.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, " and more");
            close(f, Close::OkButton);
        };
        const auto result = prompt(form, "starblit", "Star Blitz (c) 1981 Example Corp.", typeThenOk);
        QVERIFY(result.ok);
        QCOMPARE(result.text, std::string("Star Blitz (c) 1981 Example Corp. and more"));
    }

    void longTextsAndEveryByteComeBackWhole()
    {
        std::string text;
        for (int i = 0; i < 40000; ++i)
            text.push_back(static_cast<char>(0x20 + i % 0xE0));  // every byte from 0x20 to 0xFF
        PromptDialog form;
        const auto result = prompt(form, "long", text, closeWith(Close::OkButton));
        QVERIFY(result.ok);
        // Sizes are compared first so a length mismatch is reported with both lengths.
        QCOMPARE(result.text.size(), text.size());
        QVERIFY(result.text == text);
    }

    void rulerShowsTheGivenTextUnderTheFirstCharacter()
    {
        PromptDialog form;
        form.setRuler("123456789!");
        auto* ruler = control<QLabel>(form, "rulerLabel");
        auto* edit = control<QLineEdit>(form, "longTextEdit");
        QCOMPARE(ruler->text(), QString("123456789!"));
        // The size hint is the one-line size, so equality means the ruler is sized to its text.
        QCOMPARE(ruler->size(), ruler->sizeHint());  // one line, sized to its text
        QCOMPARE(ruler->font().family(), edit->font().family());
        QCOMPARE(ruler->font().pixelSize(), 12);
        QCOMPARE(ruler->y(), 83);
        // The ruler starts at least 2 pixels inside the edit's left edge.
        QVERIFY(ruler->x() >= edit->x() + 2);

        // A text far wider than the field opens showing its start, and its first
        // character stands in the column of the ruler's first digit.
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "1234567890";
        QImage picture;
        prompt(form, "digits", text, [&picture](PromptDialog& f) {
            // Clearing the selection and moving focus keep selection colour and the text cursor
            // out of the grabbed picture.
            control<QLineEdit>(f, "longTextEdit")->deselect();
            control<QPushButton>(f, "okButton")->setFocus();  // no text cursor in the picture
            picture = f.grab().toImage();
            close(f, Close::OkButton);
        });
        // The edit's text area is its geometry inset 3 pixels at the sides and 5 at top and
        // bottom, leaving out the frame.
        const QRect editText = edit->geometry().adjusted(3, 5, -3, -5);
        // The ruler strip spans the whole form width at the ruler's height, so its ink is found
        // wherever it starts.
        const QRect rulerText(0, ruler->y(), form.width(), ruler->height());
        const int editColumn = firstInkColumn(picture, editText, edit->palette().color(QPalette::Text).rgb());
        // The ruler's ink is looked for as gray 128.
        const int rulerColumn = firstInkColumn(picture, rulerText, QColor(128, 128, 128).rgb());
        // The text must start inside the frame; a result of -1 fails here.
        QVERIFY(editColumn > edit->x() + 2);
        QCOMPARE(rulerColumn, editColumn);

        // A longer ruler keeps its place and grows to its text.
        const QPoint place = ruler->pos();
        const int width = ruler->width();
        // Seventy characters against the ten before, so about seven times the earlier width.
        form.setRuler("123456789012345678901234567890123456789012345678901234567890123456789!");
        QCOMPARE(ruler->pos(), place);
        QCOMPARE(ruler->size(), ruler->sizeHint());
        // Seven times the digits; glyph advances may be fractional, so allow a
        // pixel of rounding per ten characters.
        QVERIFY2(qAbs(ruler->width() - 7 * width) <= 7,
                 qPrintable(QString("%1 against %2").arg(ruler->width()).arg(7 * width)));
    }

    void infoFormShowsTheTextAndClosesWithOk()
    {
        QWidget owner;
        struct {
            bool shown = false;
            QString name, caption, text;
            QSize size;
            bool readOnly = true;
            QStringList clipped;
            QStringList wrapped;
            qreal spare = 0;  // room left beside the widest line
        } seen;
        // No context object is given, so the lambda runs when showInfo's modal loop starts; it
        // finds the dialog as the active modal widget and returns early, leaving shown false, when
        // that is not an InfoDialog.
        QTimer::singleShot(0, [&seen] {
            auto* form = qobject_cast<InfoDialog*>(QApplication::activeModalWidget());
            if (form == nullptr)
                return;
            auto* memo = control<QPlainTextEdit>(*form, "infoView");
            seen = {true,
                    form->objectName(),
                    form->windowTitle(),
                    memo->toPlainText(),
                    form->size(),
                    memo->isReadOnly(),
                    clippedCaptions(*form),
                    {},
                    0};
            // Usable width is the viewport width minus the document margin on both sides.
            const qreal width = memo->viewport()->width() - 2 * memo->document()->documentMargin();
            seen.spare = width;
            // Spare ends as the smallest gap between that width and any trimmed line, which is the
            // room beside the widest line: width 290 and a widest line of 280 leave 10.
            for (const QString& line : memo->toPlainText().split(u'\n'))
                seen.spare =
                    std::min(seen.spare, width - QFontMetricsF(memo->font()).horizontalAdvance(line.trimmed()));
            // Lines are measured one by one at the view's width with the same wrapping as the
            // view, and any taking more than one line are collected.
            for (const QString& line : memo->toPlainText().split(u'\n'))
                if (linesAtWidth(line, memo->font(), width) > 1)
                    seen.wrapped << line;
            QTest::mouseClick(control<QPushButton>(*form, "okButton"), Qt::LeftButton);
        });
        // Blocks until the dialog closes, which the queued click on OK does.
        InfoDialog::showInfo(&owner);
        QVERIFY(seen.shown);
        QCOMPARE(seen.name, QString("infoDialog"));
        QCOMPARE(seen.caption, QString("Program info"));
        // The design size, or larger where the font needs it: no line wraps.
        QVERIFY(seen.size.width() >= 312 && seen.size.height() >= 267);
        QVERIFY2(seen.wrapped.isEmpty(), qPrintable(seen.wrapped.join(" | ")));
        // Nor is the box much wider than its widest line, unless at its design size.
        QVERIFY2(seen.size.width() == 312 || seen.spare < 16, qPrintable(QString::number(seen.spare)));
        QCOMPARE(seen.text, calvaro::ui::toQString(calvaro::ui::info_text()));
        QVERIFY(!seen.readOnly);
        QVERIFY2(seen.clipped.isEmpty(), qPrintable(seen.clipped.join("; ")));
        QVERIFY(owner.findChildren<InfoDialog*>().isEmpty());  // freed when it closed
    }
};

// QTEST_MAIN builds the application object and runs every private slot; the included moc file
// supplies the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
