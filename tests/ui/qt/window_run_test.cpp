// START: the run through the window, its questions, refusals and progress
// texts, and the long-text prompt.

#include "window_fixture.hpp"

#include "ui/qt/message_box.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using calvaro::test::kOneGameHistory;
using calvaro::test::kOneGameList;
using calvaro::test::read_file;
using calvaro::test::RunFixture;
using calvaro::test::WindowFixture;
using calvaro::test::write_file;
using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

// Registers MessageAnswer with Qt's meta-type system, so theOverwriteQuestion's data table can
// hold it in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(calvaro::ui::MessageAnswer)

namespace {

// Settings text that sets 24 columns. nonAsciiFoldersAreShownAndRun appends its path lines to it,
// because that test builds its own settings file rather than using RunFixture's.
const std::string kColumns24 = "[Default]\nLCD length=24\n";

// Builds count history entries, each with its own info name ("game0", "game1", ...) and a one-line
// bio. For example, count 2 gives two entries, game0 and game1, so every entry yields its own
// record.
std::string manyGames(int count)
{
    std::string history;
    for (int i = 0; i < count; ++i)
        history += "$info=game" + std::to_string(i) + ",\n$bio\nGame " + std::to_string(i) + " (c) 1990 Maker.\n";
    return history;
}

}  // namespace

// Each slot builds its own fixture. The answers queued with MessageBoxes::queueAnswer are taken by
// the message boxes that START shows, in the order they appear, and MessageBoxes::shownTexts gives
// their texts for the checks.
class WindowRunTest : public QObject {
    Q_OBJECT

private slots:
    // The progress panel stays hidden until the first START. After a run that meets no problem,
    // all three labels show, and not one message box was needed.
    void startWritesTheListFileAndShowsProgress()
    {
        RunFixture f(kOneGameHistory);
        QVERIFY(!f.progressShown());
        f.clickStart();
        QCOMPARE(read_file(f.listPath_), kOneGameList);
        QVERIFY(f.progressShown());
        QCOMPARE(f.progress("progressLabel"), QStringLiteral("Progress:"));
        QCOMPARE(f.progress("progressWhatLabel"), QStringLiteral("Processing finished!"));
        QCOMPARE(f.progress("progressCountLabel"), QStringLiteral("1 records created"));
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }

    // A downloaded history.zip, as it is: the list of the history.xml inside.
    void aZippedHistoryGivesTheListOfTheHistoryInside()
    {
        // The fixture's history text is empty and unused here, because the path field is pointed
        // at the archive instead. The 20 columns let the output be compared byte for byte with the
        // example list.
        RunFixture f("", "[Default]\nLCD length=20\n");
        f.setPath("historyPathEdit", CALVARO_TEST_ARCHIVES "/deflated.zip");
        f.clickStart();
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
        QCOMPARE(read_file(f.listPath_), read_file(CALVARO_EXAMPLES "/modern/list.lcd"));
        QCOMPARE(f.progress("progressCountLabel"), QStringLiteral("3 records created"));
    }

    // A file that gives no entry ends with the warning calvaro-cli gives too.
    void aHistoryFileThatGivesNoEntryIsWarnedAbout()
    {
        // Text with no "$info" line gives no entry. The run still ends with "Processing finished!"
        // and a count of 0, and the warning is the only box shown.
        RunFixture f("These are my notes, not a history file.\n");
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        f.clickStart();
        QCOMPARE(MessageBoxes::shownTexts(),
                 QStringList{QString::fromStdString("No game biography was found in the history file \"" +
                                                    f.historyPath_ + "\".")});
        QCOMPARE(f.progress("progressWhatLabel"), QStringLiteral("Processing finished!"));
        QCOMPARE(f.progress("progressCountLabel"), QStringLiteral("0 records created"));
    }

    // A failed download (an empty file) over an earlier list: the list is kept,
    // and the warning says so.
    void aHistoryThatGivesNoEntryKeepsTheEarlierList()
    {
        // Two boxes, in this order: the overwrite question, answered Yes, then the warning. The
        // list file keeps its bytes, so a Yes alone does not empty the file before any entry has
        // been found.
        RunFixture f("");
        write_file(f.listPath_, "earlier list\r\n");
        MessageBoxes::queueAnswer(MessageAnswer::Yes);  // overwrite
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        f.clickStart();
        QCOMPARE(
            MessageBoxes::shownTexts(),
            (QStringList{"The file \"list.lcd\" already exists, is it OK to overwrite it?",
                         QString::fromStdString("No game biography was found in the history file \"" + f.historyPath_ +
                                                "\". The earlier list file \"" + f.listPath_ + "\" was kept.")}));
        QCOMPARE(read_file(f.listPath_), std::string("earlier list\r\n"));
    }

    // Paints are skipped while they come faster than the screen shows them;
    // the last texts show all the same.
    void aLongRunEndsWithItsLastTexts()
    {
        // 5000 entries make many progress updates. The count label must still end on 5000, even
        // though paints in between may be skipped.
        RunFixture f(manyGames(5000));
        f.clickStart();
        QCOMPARE(f.progress("progressWhatLabel"), QStringLiteral("Processing finished!"));
        QCOMPARE(f.progress("progressCountLabel"), QStringLiteral("5000 records created"));
    }

    // A number typed into the column field and confirmed with Enter reaches the
    // run as typed: 95 columns centre "Moon Racer" behind 42 blanks.
    void typedColumnsReachTheRunAsTyped()
    {
        // Center=1 with no LCD length, so the column count comes only from the typed text. The
        // text is 10 characters and the width 95, which leaves 85 blanks; half of that, rounded
        // down, gives 42 blanks in front. Return in the field starts the run, so clickStart is not
        // needed.
        RunFixture f(kOneGameHistory, "[Default]\nCenter=1\n");
        auto* spin = f.control<QLineEdit>("columnsSpin");
        spin->setFocus(Qt::OtherFocusReason);
        spin->clear();
        QTest::keyClicks(spin, "95");
        QTest::keyClick(spin, Qt::Key_Return);
        const std::string list = read_file(f.listPath_);
        const std::string centred = std::string(42, ' ') + "Moon Racer";
        QVERIFY2(list.find("MOONRACE," + centred + ",") != std::string::npos, list.c_str());
        // The field keeps the typed text after the run.
        QCOMPARE(spin->text(), QStringLiteral("95"));
    }

    // Only Yes overwrites the earlier list. Closing the box is taken the same way as No.
    void theOverwriteQuestion_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("Yes") << MessageAnswer::Yes << true;
        QTest::newRow("No") << MessageAnswer::No << false;
        QTest::newRow("closed") << MessageAnswer::Closed << false;
    }

    // In every row the question is the only box shown. The panel appears only when the run went
    // on, that is, when the file was overwritten.
    void theOverwriteQuestion()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, overwritten);
        RunFixture f(kOneGameHistory);
        write_file(f.listPath_, "earlier list\r\n");
        MessageBoxes::queueAnswer(answer);
        f.clickStart();
        QCOMPARE(MessageBoxes::shownTexts(),
                 QStringList{"The file \"list.lcd\" already exists, is it OK to overwrite it?"});
        QCOMPARE(read_file(f.listPath_), overwritten ? kOneGameList : std::string("earlier list\r\n"));
        QCOMPARE(f.progressShown(), overwritten);
    }

    // history and list are names inside the fixture's folder, and an empty name means an empty
    // path field. settings is one extra line under [Default]. The "both paths bad" row shows that
    // the history check comes first. 3 rows is not one of the combo's choices, so no row count is
    // selected.
    void refusalsShowTheirMessage_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("message");
        QTest::newRow("no history file") << "missing.dat"
                                         << "list.lcd"
                                         << ""
                                         << "The history.dat file does not exist!";
        QTest::newRow("history path is a folder") << "."
                                                  << "list.lcd"
                                                  << ""
                                                  << "The history.dat file does not exist!";
        QTest::newRow("both paths bad") << ""
                                        << ""
                                        << ""
                                        << "The history.dat file does not exist!";
        QTest::newRow("no list path") << "history.dat"
                                      << ""
                                      << ""
                                      << "No output file path specified!";
        QTest::newRow("no row count") << "history.dat"
                                      << "list.lcd"
                                      << "LCD lines=3"
                                      << "Please select the number of LCD rows!";
        QTest::newRow("no room on one row") << "history.dat"
                                            << "list.lcd"
                                            << "LCD lines=1\nLCD length=1"
                                            << "The LCD is too small: 1 column, and 1 row needs at least 2.";
    }

    // Every refusal leaves the list file unwritten and the progress panel hidden.
    void refusalsShowTheirMessage()
    {
        QFETCH(QString, history);
        QFETCH(QString, list);
        QFETCH(QString, settings);
        QFETCH(QString, message);
        RunFixture f(kOneGameHistory, "[Default]\n" + settings.toStdString() + "\n");
        // Maps an empty name to an empty path, so the field is cleared rather than set to the
        // folder. A name of "." gives the folder itself, which counts as a missing history file.
        const auto inFolder = [&f](const QString& name) {
            return name.isEmpty() ? std::string() : f.dir_.file(name.toStdString());
        };
        f.setPath("historyPathEdit", inFolder(history));
        f.setPath("listPathEdit", inFolder(list));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        f.clickStart();
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{message});
        QVERIFY(!std::filesystem::exists(f.listPath_));
        QVERIFY(!f.progressShown());
    }

    // The path fields show the names as the file system has them; the run and
    // the settings file get the exact bytes, also bytes that are no UTF-8 name.
    void nonAsciiFoldersAreShownAndRun_data()
    {
        // folder holds the raw bytes of the subfolder name. shown is the text the fields must
        // display, and it is empty for bytes that are not valid UTF-8; for those the field text is
        // not checked.
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Cyrillic") << QStringLiteral("Загрузки").toUtf8() << QStringLiteral("Загрузки");
        QTest::newRow("accents") << QStringLiteral("Téléchargements").toUtf8() << QStringLiteral("Téléchargements");
        QTest::newRow("Windows-1252 bytes") << QByteArray("Caf\xE9") << QString();
    }

    // Uses its own TempDir and WindowFixture rather than RunFixture, because both paths must lie
    // inside the non-ASCII subfolder and are given through the settings file.
    void nonAsciiFoldersAreShownAndRun()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QString, shown);
        calvaro::test::TempDir dir;
        // QByteArray::toStdString copies the bytes as they are, so base holds the exact name,
        // including the Windows-1252 byte.
        const std::string base = dir.path().string() + "/" + folder.toStdString();
        std::filesystem::create_directory(base);
        write_file(base + "/history.dat", kOneGameHistory);
        const std::string settings = kColumns24 + "HistPath=" + base + "/history.dat\nLCDPath=" + base + "/list.lcd\n";
        WindowFixture f(settings);
        const QString histText = f.control<QLineEdit>("historyPathEdit")->text();
        // The shown text is compared only for names that are valid UTF-8.
        if (!shown.isEmpty()) {
            QCOMPARE(histText, QString::fromStdString(dir.path().string()) + "/" + shown + "/history.dat");
            QCOMPARE(f.control<QLineEdit>("listPathEdit")->text(),
                     QString::fromStdString(dir.path().string()) + "/" + shown + "/list.lcd");
        }
        f.clickStart();
        QCOMPARE(read_file(base + "/list.lcd"), kOneGameList);
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
        // Closing the window saves the settings. The saved paths must match the original bytes,
        // not the text the fields show.
        QVERIFY(f.window_->close());
        const calvaro::ConversionSettings saved = calvaro::load_settings(f.settingsFile_);
        QCOMPARE(saved.HistPath, base + "/history.dat");
        QCOMPARE(saved.LCDPath, base + "/list.lcd");
    }

    // A file error ends the run; the program's error report shows it and the
    // window goes on.
    void aFileErrorIsReported()
    {
        // A folder at the list path makes the write fail. The single box must name that path, and
        // the window must stay open afterwards.
        RunFixture f(kOneGameHistory);
        std::filesystem::create_directory(f.listPath_);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        f.clickStart();
        const QStringList shown = MessageBoxes::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains(QString::fromStdString(f.listPath_)), qPrintable(shown.front()));
        QVERIFY(f.window_->isVisible());
        // The next START works once the folder is gone.
        std::filesystem::remove(f.listPath_);
        // Nothing is at the path now, so no overwrite question is asked and no answer needs to be
        // queued.
        f.clickStart();
        QCOMPARE(read_file(f.listPath_), kOneGameList);
    }

    // With prompting on, the too-long description goes to the prompt dialog.
    // The user edits it, ticks "Don't prompt me again" and presses OK: the
    // window's box is unticked and the too-long copyright text is cut without
    // a second prompt. Keys and clicks sent to the main window meanwhile are
    // dropped.
    void thePromptDuringARun()
    {
        RunFixture f(kOneGameHistory, "[Default]\nLCD length=4\nPrompt=1\n");
        auto* footer = f.control<QLineEdit>("footerEdit");
        int prompts = 0;
        QString ruler;
        QString offered;
        // The action runs inside the prompt's own event loop. While the prompt is open it types
        // into the footer and clicks START; the checks further down (empty footer, one prompt)
        // show that both were dropped.
        calvaro::test::whenModalOpens([&](QWidget* modal) {
            ++prompts;
            QTest::keyClicks(footer, "typed during the run");
            QTest::mouseClick(f.control<QWidget>("startButton"), Qt::LeftButton);
            ruler = modal->findChild<QLabel*>("rulerLabel")->text();
            auto* edit = modal->findChild<QLineEdit*>("longTextEdit");
            offered = edit->text();
            edit->setText("Moon");
            modal->findChild<QCheckBox*>("dontPromptAgainCheck")->setChecked(true);
            QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        // clickStart returns only after the run has ended, so by then the action has run and the
        // values it stored can be checked.
        f.clickStart();
        QCOMPARE(prompts, 1);
        QCOMPARE(offered, QStringLiteral("Moon Racer"));
        // The ruler for 4 columns reads "123!".
        QCOMPARE(ruler, QStringLiteral("123!"));
        QVERIFY(footer->text().isEmpty());
        // Ticking "Don't prompt me again" in the prompt unticks the window's own box.
        QVERIFY(!f.control<QCheckBox>("promptLongTextCheck")->isChecked());
        QCOMPARE(read_file(f.listPath_), std::string("\\c,\r\n"
                                                     "MOONRACE,Moon,MOONRACJ,Moon\r\n"
                                                     "\\r\\n(c) \r\n"
                                                     "default,*\r\n"
                                                     "*\\r\\nNo info available\r\n"));
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowRunTest)
#include "window_run_test.moc"
