// Starting the window program: the settings file's values (or a first start's)
// in the fields, the window's look, and the keyboard.

#include "window_fixture.hpp"

#include "base/version.hpp"
#include "ui/qt/message_box.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using calvaro::test::WindowFixture;
using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

namespace {

// The fields as the window shows them. columns is the text of the columns edit, and rows is the
// combo's current text.
struct ShownFields {
    QString hist, list, header, footer, pre, post, shared, columns, rows;
    bool center = false;
    bool prompt = false;
};

// Reads every field through control, so a missing control name stops the test program instead of
// failing one check.
ShownFields shownFields(const WindowFixture& f)
{
    ShownFields shown;
    shown.hist = f.control<QLineEdit>("historyPathEdit")->text();
    shown.list = f.control<QLineEdit>("listPathEdit")->text();
    shown.header = f.control<QLineEdit>("headerEdit")->text();
    shown.footer = f.control<QLineEdit>("footerEdit")->text();
    shown.pre = f.control<QLineEdit>("preInfoEdit")->text();
    shown.post = f.control<QLineEdit>("postInfoEdit")->text();
    shown.shared = f.control<QLineEdit>("delimiterEdit")->text();
    shown.columns = f.control<QLineEdit>("columnsSpin")->text();
    shown.rows = f.control<QComboBox>("rowsCombo")->currentText();
    shown.center = f.control<QCheckBox>("centerCheck")->isChecked();
    shown.prompt = f.control<QCheckBox>("promptLongTextCheck")->isChecked();
    return shown;
}

}  // namespace

class WindowStartTest : public QObject {
    Q_OBJECT

private slots:
    // The header byte \xE9 is not UTF-8 and shows as "é". "0x1A" is read as hexadecimal, which
    // gives 26, and Center=2 still ticks the box.
    void loadsTheSettingsIntoTheFields()
    {
        WindowFixture f(std::string("[Default]\n"
                                    "HistPath=/data/history.dat\n"
                                    "LCDPath=/data/list.lcd\n"
                                    "Header=Caf\xE9\n"
                                    "Footer=foot\n"
                                    "DefPre=pre\n"
                                    "DefPost=post\n"
                                    "Shared=|\n"
                                    "LCD length=0x1A\n"
                                    "LCD lines=4\n"
                                    "Center=2\n"
                                    "Prompt=1\n"));
        const ShownFields shown = shownFields(f);
        QCOMPARE(shown.hist, QStringLiteral("/data/history.dat"));
        QCOMPARE(shown.list, QStringLiteral("/data/list.lcd"));
        QCOMPARE(shown.header, QStringLiteral("Caf\u00E9"));
        QCOMPARE(shown.footer, QStringLiteral("foot"));
        QCOMPARE(shown.pre, QStringLiteral("pre"));
        QCOMPARE(shown.post, QStringLiteral("post"));
        QCOMPARE(shown.shared, QStringLiteral("|"));
        QCOMPARE(shown.columns, QStringLiteral("26"));
        QCOMPARE(shown.rows, QStringLiteral("4"));
        QVERIFY(shown.center);
        QVERIFY(shown.prompt);
        // The bytes come back out of the fields unchanged.
        QCOMPARE(f.window_->fieldSettings().Header, std::string("Caf\xE9"));
    }

    // With no settings file, the fields show the built-in defaults: empty paths, 20 columns and 2
    // rows.
    void firstStartShowsTheDefaults()
    {
        WindowFixture f;
        const ShownFields shown = shownFields(f);
        QCOMPARE(shown.hist, QString());
        QCOMPARE(shown.list, QString());
        QCOMPARE(shown.header, QStringLiteral("\\c"));
        QCOMPARE(shown.footer, QString());
        QCOMPARE(shown.pre, QStringLiteral("*"));
        QCOMPARE(shown.post, QStringLiteral("*\\r\\nNo info available"));
        QCOMPARE(shown.shared, QStringLiteral("\\r\\n"));
        QCOMPARE(shown.columns, QStringLiteral("20"));
        QCOMPARE(shown.rows, QStringLiteral("2"));
        QVERIFY(!shown.center);
        QVERIFY(!shown.prompt);
    }

    // 3 is none of the combo's row counts, so nothing is selected and RowMode stays empty. 200
    // columns shows as 80.
    void anUnknownRowCountLeavesNoSelection()
    {
        WindowFixture f(std::string("[Default]\nLCD lines=3\nLCD length=200\n"));
        QCOMPARE(f.control<QComboBox>("rowsCombo")->currentIndex(), -1);
        QCOMPARE(f.control<QLineEdit>("columnsSpin")->text(), QStringLiteral("80"));
        QVERIFY(!f.window_->fieldSettings().RowMode.has_value());
    }

    // The minimum size equals the maximum size, so the window cannot be resized from 438 by 435.
    void theWindowsLook()
    {
        WindowFixture f;
        MainWindow& window = *f.window_;
        QCOMPARE(window.objectName(), QStringLiteral("mainWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Calvaro - ver " CALVARO_VERSION));
        QCOMPARE(window.size(), QSize(438, 435));  // with the games row
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.font().pointSize(), 8);
        // The display-header field is the group's, not the window itself.
        QCOMPARE(f.control<QLineEdit>("headerEdit")->parentWidget(), f.control<QGroupBox>("settingsGroup"));
        // The progress labels stay hidden until a run.
        for (const char* name : {"progressLabel", "progressWhatLabel", "progressCountLabel"})
            QVERIFY2(f.control<QLabel>(name)->isHidden(), name);
        QVERIFY(f.control<QLineEdit>("historyPathEdit")->isReadOnly());
        QVERIFY(f.control<QLineEdit>("listPathEdit")->isReadOnly());
        QVERIFY(!f.control<QLineEdit>("headerEdit")->isReadOnly());
        auto* rows = f.control<QComboBox>("rowsCombo");
        QVERIFY(!rows->isEditable());
        QCOMPARE(rows->count(), 3);
        // The combo offers 1, 2 and 4 rows, in that order.
        QCOMPARE(rows->itemText(0) + rows->itemText(1) + rows->itemText(2), QStringLiteral("124"));
        auto* start = f.control<QPushButton>("startButton");
        QCOMPARE(start->text(), QStringLiteral("START"));
        QVERIFY(!start->icon().isNull());
        QVERIFY(start->isDefault());
        auto* about = f.control<QPushButton>("aboutButton");
        QVERIFY(!about->icon().isNull());
        QCOMPARE(about->toolTip(), QStringLiteral("Program info"));
        QCOMPARE(about->accessibleName(), QStringLiteral("Program info"));
        // A fixed size with a minimise box, but no maximise box.
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.control<QLabel>("progressWhatLabel")->font().bold());
    }

    // START shows its tick above its caption, with the default button's look.
    void startShowsItsPictureAboveItsCaption()
    {
        // Finds the tick and the caption by colour in a grab of the button. Green pixels (green
        // above 100, red and blue below 80) count as the tick, and dark, not greenish pixels count
        // as text.
        WindowFixture f;
        auto* start = f.control<QPushButton>("startButton");
        const QImage picture = start->grab().toImage();
        int lowestTick = -1;
        int highestText = picture.height();
        // A margin of 3 pixels is skipped, so the button's frame is not taken for the tick or the
        // text.
        for (int y = 3; y < picture.height() - 3; ++y) {
            for (int x = 3; x < picture.width() - 3; ++x) {
                const QColor colour = picture.pixelColor(x, y);
                if (colour.green() > 100 && colour.red() < 80 && colour.blue() < 80)
                    lowestTick = std::max(lowestTick, y);
                else if (qGray(colour.rgb()) < 100 && colour.green() <= colour.red() + 20)
                    highestText = std::min(highestText, y);
            }
        }
        QVERIFY(lowestTick >= 0);
        // The lowest tick row must lie above the highest text row.
        QVERIFY2(lowestTick < highestText,
                 qPrintable(QString("tick to %1, text from %2").arg(lowestTick).arg(highestText)));
        // Grabs the button once without the default state and once with it restored; the two
        // images must differ, which shows the default look is painted.
        start->setDefault(false);
        const QImage plain = start->grab().toImage();
        start->setDefault(true);
        QVERIFY(plain != start->grab().toImage());
    }

    // Every caption fits its control in the font the window uses, and every
    // control stays inside its parent.
    void captionsAreNotClipped()
    {
        // A control fits when it lies wholly inside its parent's rectangle and its caption has
        // room. A word-wrapped label needs its wrapped height to fit; a push button compares its
        // text width plus two button margins to its width; any other control compares its size
        // hint's width.
        WindowFixture f;
        const auto fits = [](QWidget* control) {
            if (!QRect(QPoint(0, 0), control->parentWidget()->size()).contains(control->geometry()))
                return false;
            if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && label->wordWrap())
                return label->heightForWidth(label->width()) <= label->height();
            // A push button's size hint has a minimum width; its caption needs less.
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
                return button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin <= button->width();
            }
            return control->sizeHint().width() <= control->width();
        };
        // Checks only controls with a caption. Controls whose window is not the main window
        // itself, such as those in dialogs, are skipped.
        for (QWidget* control : f.window_->findChildren<QWidget*>()) {
            QString caption;
            if (auto* label = qobject_cast<QLabel*>(control))
                caption = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                caption = button->text();
            if (!caption.isEmpty() && control->window() == f.window_.get())
                QVERIFY2(fits(control), qPrintable(control->objectName()));
        }
        // The intro label must not overlap the about button, and the two check boxes must line up
        // at the same x.
        auto* intro = f.control<QLabel>("introLabel");
        QVERIFY(!intro->geometry().intersects(f.control<QPushButton>("aboutButton")->geometry()));
        auto* prompt = f.control<QCheckBox>("promptLongTextCheck");
        QCOMPARE(prompt->x(), f.control<QCheckBox>("centerCheck")->x());
    }

    // Focus moves with Tab only in an active window, so the window is activated and awaited first.
    // The list ends back at historyPathEdit, which shows that Tab wraps around.
    void tabVisitsTheControlsInOrder()
    {
        WindowFixture f;
        f.window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window_.get()));
        const QStringList order = {"historyPathEdit", "browseHistoryButton", "listPathEdit",        "browseListButton",
                                   "gamesPathEdit",   "browseGamesButton",   "headerEdit",          "footerEdit",
                                   "preInfoEdit",     "postInfoEdit",        "delimiterEdit",       "columnsSpin",
                                   "rowsCombo",       "centerCheck",         "promptLongTextCheck", "startButton",
                                   "aboutButton",     "previewButton",       "historyPathEdit"};
        f.control<QLineEdit>("historyPathEdit")->setFocus(Qt::OtherFocusReason);
        // The first entry is the field given the focus, so the loop presses Tab one time fewer
        // than the list has names.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
    }

    // Enter presses START from any field; START then refuses the missing history file.
    void enterPressesStart_data()
    {
        // One field of each kind. With no settings file the history path is empty, so every row
        // ends in the same refusal.
        QTest::addColumn<QString>("field");
        QTest::newRow("edit") << "footerEdit";
        QTest::newRow("read-only path") << "historyPathEdit";
        QTest::newRow("spin edit") << "columnsSpin";
        QTest::newRow("row list") << "rowsCombo";
        QTest::newRow("check box") << "centerCheck";
    }

    void enterPressesStart()
    {
        QFETCH(QString, field);
        WindowFixture f;
        auto* control = f.control<QWidget>(qPrintable(field));
        control->setFocus(Qt::OtherFocusReason);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QTest::keyClick(control, Qt::Key_Return);
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{"The history.dat file does not exist!"});
    }

    // A button with the focus takes Enter itself: Browse opens its dialog.
    void enterOnABrowseButtonBrowses()
    {
        // Return on the focused Browse button opens the file dialog, not START. The action closes
        // the dialog, which must be the window's openDialog, and no message box is shown.
        WindowFixture f;
        auto* browse = f.control<QPushButton>("browseHistoryButton");
        browse->setFocus(Qt::OtherFocusReason);
        QWidget* opened = nullptr;
        calvaro::test::whenModalOpens([&](QWidget* modal) {
            opened = modal;
            modal->close();
        });
        QTest::keyClick(browse, Qt::Key_Return);
        QCOMPARE(opened, static_cast<QWidget*>(f.window_->openDialog()));
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowStartTest)
#include "window_start_test.moc"
