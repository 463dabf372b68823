// Closing the window saves the settings; a save that fails keeps it open.

#include "window_fixture.hpp"

#include "settings/settings_store.hpp"
#include "ui/qt/message_box.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <filesystem>

using calvaro::test::WindowFixture;
using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

class WindowCloseTest : public QObject {
    Q_OBJECT

private slots:
    void closingSavesTheFields()
    {
        WindowFixture f;
        f.setPath("historyPathEdit", "/data/history.dat");
        f.control<QLineEdit>("footerEdit")->setText(QStringLiteral("foot\u00E9"));
        f.control<QLineEdit>("columnsSpin")->setText(QStringLiteral("33"));
        f.control<QComboBox>("rowsCombo")->setCurrentIndex(2);
        f.control<QCheckBox>("centerCheck")->setChecked(true);
        QVERIFY(f.window_->close());
        QVERIFY(!f.window_->isVisible());
        const calvaro::ConversionSettings saved = calvaro::load_settings(f.settingsFile_);
        QCOMPARE(saved.HistPath, std::string("/data/history.dat"));
        QCOMPARE(saved.Footer, std::string("foot\xE9"));
        QCOMPARE(saved.LCDLength, 33);
        QVERIFY(saved.RowMode == calvaro::RowMode::Four);
        QVERIFY(saved.Center);
        QVERIFY(!saved.Prompt);
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }

    // The settings file's path names a folder: the save cannot write it, the
    // error report says so and asks whether to close anyway. No keeps the
    // window open until a later close succeeds.
    void aFailedSaveAsksAndNoKeepsTheWindowOpen()
    {
        WindowFixture f;
        std::filesystem::create_directory(f.settingsFile_);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        MessageBoxes::queueAnswer(MessageAnswer::No);
        QVERIFY(!f.window_->close());
        QVERIFY(f.window_->isVisible());
        QCOMPARE(MessageBoxes::shownTexts(),
                 (QStringList{"Unable to write to " + QString::fromStdString(f.settingsFile_.string()) + ".",
                              "Close without saving the settings?"}));
        std::filesystem::remove(f.settingsFile_);
        QVERIFY(f.window_->close());
        QVERIFY(std::filesystem::is_regular_file(f.settingsFile_));
    }

    // Closing the question with Escape or its close box is no Yes.
    void aFailedSaveClosedQuestionKeepsTheWindowOpen()
    {
        WindowFixture f;
        std::filesystem::create_directory(f.settingsFile_);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        MessageBoxes::queueAnswer(MessageAnswer::Closed);
        QVERIFY(!f.window_->close());
        QVERIFY(f.window_->isVisible());
    }

    // Yes closes the window. The user's file would go below a plain file, which
    // no one (not even root) can make a folder of; the file read keeps its settings.
    void aFailedSaveAnsweredYesCloses()
    {
        WindowFixture f(std::string("[Default]\nFooter=old\n"));
        const std::filesystem::path plainFile = f.dir_.path() / "plain file";
        calvaro::test::write_file(plainFile, "kept");
        MainWindow window(calvaro::SettingsFiles{f.settingsFile_, plainFile / "calvaro" / "calvaro.INI"});
        window.show();
        window.findChild<QLineEdit*>("footerEdit")->setText(QStringLiteral("new"));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        MessageBoxes::queueAnswer(MessageAnswer::Yes);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCOMPARE(MessageBoxes::shownTexts(),
                 (QStringList{"Unable to write to " +
                                  QString::fromStdString((plainFile / "calvaro" / "calvaro.INI").string()) + ".",
                              "Close without saving the settings?"}));
        QCOMPARE(calvaro::load_settings(f.settingsFile_).Footer, std::string("old"));
        QCOMPARE(calvaro::test::read_file(plainFile), std::string("kept"));
    }

    // A first start of an installed copy: the defaults beside the program are
    // read, and the close writes the user's own file, making its folders.
    void aFirstStartReadsTheDefaultsAndSavesToTheUsersFile()
    {
        WindowFixture f(std::string("[Default]\nHeader=packaged\nLCD length=40\n"));
        const std::filesystem::path own = f.dir_.path() / "config" / "calvaro" / "calvaro.INI";
        MainWindow window(calvaro::SettingsFiles{f.settingsFile_, own});
        window.show();
        QCOMPARE(window.findChild<QLineEdit*>("headerEdit")->text(), QStringLiteral("packaged"));
        window.findChild<QLineEdit*>("footerEdit")->setText(QStringLiteral("mine"));
        QVERIFY(window.close());
        const calvaro::ConversionSettings saved = calvaro::load_settings(own);
        QCOMPARE(saved.Header, std::string("packaged"));
        QCOMPARE(saved.LCDLength, 40);
        QCOMPARE(saved.Footer, std::string("mine"));
        QCOMPARE(calvaro::load_settings(f.settingsFile_).Footer, std::string());
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }

    // Without a row count the save stops at "LCD lines" and asks nothing;
    // picking one lets the window close.
    void aCloseWithoutRowCountFails()
    {
        WindowFixture f(std::string("[Default]\nLCD lines=3\n"));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QVERIFY(!f.window_->close());
        QVERIFY(f.window_->isVisible());
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{"'' is not a valid integer value."});
        f.control<QComboBox>("rowsCombo")->setCurrentIndex(0);
        QVERIFY(f.window_->close());
        QVERIFY(calvaro::load_settings(f.settingsFile_).RowMode == calvaro::RowMode::One);
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowCloseTest)
#include "window_close_test.moc"
