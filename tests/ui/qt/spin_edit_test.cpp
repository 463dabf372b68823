// The column-count field: the typed-character filter, paste, the steps of the
// arrows and keys, and what leaving the field does.

#include "window_fixture.hpp"

#include "ui/qt/spin_edit.hpp"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using calvaro::ui::SpinEdit;

namespace {

// The field in a window, with a second field to move the focus to.
struct SpinWindow {
    // Builds a live window with the field above a plain line edit, waits until the window is
    // active, then focuses the field, so that typed keys reach it and a Tab moves the focus on to
    // the line edit.
    SpinWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        spin = new SpinEdit(&window);
        next = new QLineEdit(&window);
        layout->addWidget(spin);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        // Only an active window gives the field keyboard focus, and QApplication::focusWidget
        // reports the focus only there; the Tab in leavingTheField and the focus checks rely on
        // this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus(Qt::OtherFocusReason);
    }

    // The window owns both fields as its children, so these pointers need no deleting and last
    // only as long as the window.
    QWidget window;
    SpinEdit* spin = nullptr;
    QLineEdit* next = nullptr;
};

// Stepping can be driven four ways, by key or by arrow button, each up or down; stepping_data
// chooses one per row.
enum class Step { UpKey, DownKey, UpArrow, DownArrow };

}  // namespace

// Registering Step lets QTest::addColumn<Step> and QFETCH carry it in the data table.
Q_DECLARE_METATYPE(Step)

class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function, so a German default locale set by one row of
    // typedCharactersAreFiltered does not carry over, and the rows after it see the point as the
    // decimal separator again.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each row gives the default locale, the keys typed, the text expected and how many
    // characterRefused signals fire. For example, "$1F" under C refuses '$' and 'F' and keeps '1',
    // so it shows "1" and counts 2; the separator accepted follows the locale, a comma under de_DE
    // and a point under C.
    void typedCharactersAreFiltered_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "C"
                                << "0123456789"
                                << "0123456789" << 0;
        QTest::newRow("signs") << "C"
                               << "+-5"
                               << "+-5" << 0;
        QTest::newRow("letter refused") << "C"
                                        << "1a2"
                                        << "12" << 1;
        QTest::newRow("blank refused") << "C"
                                       << "1 2"
                                       << "12" << 1;
        QTest::newRow("hex letters refused") << "C"
                                             << "$1F"
                                             << "1" << 2;
        QTest::newRow("decimal point") << "C"
                                       << "7.5"
                                       << "7.5" << 0;
        QTest::newRow("comma is no separator here") << "C"
                                                    << "7,5"
                                                    << "75" << 1;
        QTest::newRow("comma as the separator") << "de_DE"
                                                << "7,5"
                                                << "7,5" << 0;
        QTest::newRow("point where comma separates") << "de_DE"
                                                     << "7.5"
                                                     << "75" << 1;
    }

    void typedCharactersAreFiltered()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        QLocale::setDefault(QLocale(locale));
        SpinWindow w;
        // Clearing first makes the typed keys the field's whole text.
        w.spin->clear();
        QSignalSpy refused(w.spin, &SpinEdit::characterRefused);
        QTest::keyClicks(w.spin, typed);
        QCOMPARE(w.spin->text(), shown);
        QCOMPARE(refused.count(), beeps);
    }

    // Pasted text goes in unfiltered; so do control keys such as Backspace.
    void pasteIsNotFiltered()
    {
        SpinWindow w;
        w.spin->setText(QStringLiteral("1"));
        QSignalSpy refused(w.spin, &SpinEdit::characterRefused);
        QGuiApplication::clipboard()->setText(QStringLiteral("x y"));
        // The paste lands after the "1" set just before, giving "1x y"; the Backspace that follows
        // removes only the final 'y', and neither step emits characterRefused.
        QTest::keyClick(w.spin, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.spin->text(), QStringLiteral("1x y"));
        QTest::keyClick(w.spin, Qt::Key_Backspace);
        QCOMPARE(w.spin->text(), QStringLiteral("1x "));
        QCOMPARE(refused.count(), 0);
    }

    // Numbers outside 1 to 80 are clamped and their text rewritten: "95" becomes "80", hex "$FF"
    // is 255 and becomes "80", and 0 and -3 become "1". An in-range number keeps its text as typed
    // (" +7" gives 7, "0x1A" gives 26). Text that does not parse, including a number too large for
    // an int, stays unchanged, and value() gives 1.
    void leavingTheField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << "0"
                           << "1" << 1;
        QTest::newRow("95") << "95"
                            << "80" << 80;
        QTest::newRow("-3") << "-3"
                            << "1" << 1;
        QTest::newRow("hex above the range") << "$FF"
                                             << "80" << 80;
        QTest::newRow("in range stays as typed") << " +7"
                                                 << " +7" << 7;
        QTest::newRow("hex in range") << "0x1A"
                                      << "0x1A" << 26;
        QTest::newRow("not a number") << "7.5"
                                      << "7.5" << 1;
        QTest::newRow("trailing blank") << "12 "
                                        << "12 " << 1;
        QTest::newRow("empty") << ""
                               << "" << 1;
        QTest::newRow("beyond the integers") << "99999999999"
                                             << "99999999999" << 1;
    }

    void leavingTheField()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, value);
        SpinWindow w;
        w.spin->setText(text);
        QTest::keyClick(w.spin, Qt::Key_Tab);
        // The text and value are checked only once the focus has actually moved on, since leaving
        // the field is what clamps the number.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.next));
        QCOMPARE(w.spin->text(), shown);
        QCOMPARE(w.spin->value(), value);
    }

    // Another window taking the focus (a message box, another program) is not
    // leaving the field: the number stays as typed.
    void losingTheWindowKeepsTheText()
    {
        SpinWindow w;
        w.spin->setText(QStringLiteral("95"));
        // A FocusOut whose reason is ActiveWindowFocusReason stands in for another window taking
        // the focus; "95" is left unclamped, unlike the "95" row of leavingTheField.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w.spin, &away);
        QCOMPARE(w.spin->text(), QStringLiteral("95"));
        QCOMPARE(w.spin->value(), 95);
    }

    void stepping_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Each case becomes two rows, one by key and one by arrow button, so both paths must
        // agree. Results are clamped to 1 to 80: 95-1=94 shows "80", "$10" is hex 16 and +1 shows
        // "17", -50+1 shows "1", and unparsable "abc" counts as 1, so +1 shows "2".
        const struct {
            const char* text;
            int delta;
            const char* shown;
        } cases[] = {{"5", 1, "6"}, {"5", -1, "4"},  {"80", 1, "80"},  {"1", -1, "1"},   {"95", -1, "80"},
                     {"0", 1, "1"}, {"abc", 1, "2"}, {"7.5", -1, "1"}, {"$10", 1, "17"}, {"-50", 1, "1"}};
        for (const auto& c : cases) {
            const bool up = c.delta > 0;
            // %+d gives row names such as "5 +1 by key" and "5 -1 by arrow".
            QTest::addRow("%s %+d by key", c.text, c.delta) << (up ? Step::UpKey : Step::DownKey) << c.text << c.shown;
            QTest::addRow("%s %+d by arrow", c.text, c.delta)
                << (up ? Step::UpArrow : Step::DownArrow) << c.text << c.shown;
        }
    }

    void stepping()
    {
        QFETCH(Step, step);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        SpinWindow w;
        w.spin->setText(text);
        switch (step) {
        case Step::UpKey:
        case Step::DownKey: QTest::keyClick(w.spin, step == Step::UpKey ? Qt::Key_Up : Qt::Key_Down); break;
        case Step::UpArrow:
        case Step::DownArrow:
            QTest::mouseClick(step == Step::UpArrow ? w.spin->upButton() : w.spin->downButton(), Qt::LeftButton);
            break;
        }
        QCOMPARE(w.spin->text(), shown);
    }

    // Pressing an arrow puts the focus into the field, as clicking it would.
    void anArrowTakesTheFocusToTheField()
    {
        SpinWindow w;
        w.spin->setText(QStringLiteral("5"));
        // Putting the focus on the other field first means the click has to bring it back; the
        // arrow buttons never take focus themselves (see heldArrowsRepeat), so the focus ends on
        // the field itself.
        w.next->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(w.spin->upButton(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.spin));
        QCOMPARE(w.spin->text(), QStringLiteral("6"));
    }

    // A held arrow steps again after 400 ms, then every 100 ms.
    void heldArrowsRepeat()
    {
        // Checks the arrows' repeat and focus settings directly, without timing a held button.
        SpinWindow w;
        for (QToolButton* arrow : {w.spin->upButton(), w.spin->downButton()}) {
            QVERIFY(arrow->autoRepeat());
            QCOMPARE(arrow->autoRepeatDelay(), 400);
            QCOMPARE(arrow->autoRepeatInterval(), 100);
            QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
        }
    }
};

CALVARO_WINDOW_TEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
