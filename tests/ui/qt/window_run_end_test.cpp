// What the window shows when START does not give a list: a column text that
// is no number, refused before the run, and the progress panel after a run
// that an error stopped or that never started.

#include "window_fixture.hpp"

#include "ui/qt/lcd_display.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/preview.hpp"

#include "settings/settings_store.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

using calvaro::test::kDamagedHistoryXml;
using calvaro::test::kOneGameHistory;
using calvaro::test::RunFixture;
using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

class WindowRunEndTest : public QObject {
    Q_OBJECT

private slots:
    void aColumnTextThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "The Columns field is empty: please type the number of columns.";
        QTest::newRow("a range") << "3-4"
                                 << "The Columns field holds \"3-4\", which is not a whole number.";
        QTest::newRow("signs") << "+-"
                               << "The Columns field holds \"+-\", which is not a whole number.";
    }

    // START says what is wrong and writes nothing; the preview shows, and the
    // close then saves, the number the field last held, not 1.
    void aColumnTextThatIsNoNumberIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        RunFixture f(kOneGameHistory);
        auto* spin = f.control<QLineEdit>("columnsSpin");
        spin->setFocus(Qt::OtherFocusReason);
        spin->selectAll();
        QTest::keyClicks(spin, "3");
        f.window_->showPreview();
        spin->setFocus(Qt::OtherFocusReason);
        spin->clear();
        QTest::keyClicks(spin, typed);
        // The preview, which follows the field, stays on the last number.
        QTRY_COMPARE(f.window_->previewDialog()->display()->rows(), (std::vector<std::string>{"Mo ", "(c)"}));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{message});
        QVERIFY(!std::filesystem::exists(f.listPath_));
        QVERIFY(!f.progressShown());
        QCOMPARE(spin->text(), typed);
        QVERIFY(f.window_->close());
        QCOMPARE(calvaro::load_settings(f.settingsFile_).LCDLength, 3);
    }

    // A history file damaged after its first entry: the panel says the run
    // stopped, with no count of records that were never written, and the
    // error is reported.
    void aRunStoppedByAnErrorSaysSoInThePanel()
    {
        RunFixture f(kDamagedHistoryXml, "[Default]\nLCD length=24\n", "history.xml");
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        f.clickStart();
        QCOMPARE(MessageBoxes::shownTexts().size(), 1);
        QVERIFY(f.progressShown());
        QCOMPARE(f.progress("progressWhatLabel"), QStringLiteral("Stopped: see the message."));
        QCOMPARE(f.progress("progressCountLabel"), QString());
        QVERIFY(!std::filesystem::exists(f.listPath_));
    }

    // After a run that finished, a run that fails before it starts hides the
    // texts, which would read as its own; the next run shows them again.
    void aRunThatNeverStartsHidesTheEarlierTexts()
    {
        RunFixture f(kOneGameHistory);
        f.clickStart();
        QCOMPARE(f.progress("progressWhatLabel"), QStringLiteral("Processing finished!"));
        f.setPath("listPathEdit", f.dir_.file("missing-folder/list.lcd"));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);  // the file error's report
        f.clickStart();
        QCOMPARE(MessageBoxes::shownTexts().size(), 1);
        QVERIFY(!f.progressShown());
        f.setPath("listPathEdit", f.listPath_);
        MessageBoxes::queueAnswer(MessageAnswer::Yes);  // overwrite
        f.clickStart();
        QVERIFY(f.progressShown());
        QCOMPARE(f.progress("progressCountLabel"), QStringLiteral("1 records created"));
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowRunEndTest)
#include "window_run_end_test.moc"
