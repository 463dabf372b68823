// Closing the window saves the settings; a save that fails keeps it open.

#include "window_fixture.hpp"

#include "settings/settings_store.hpp"
#include "ui/message_box.hpp"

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
        f.setPath("HistPathEdit", "/data/history.dat");
        f.control<QLineEdit>("FooterEdit")->setText(QStringLiteral("foot\u00E9"));
        f.control<QLineEdit>("LCDSpin")->setText(QStringLiteral("33"));
        f.control<QComboBox>("RowCombo")->setCurrentIndex(2);
        f.control<QCheckBox>("CenterCheck")->setChecked(true);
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
    // error report says so, and the window stays open until a later close
    // succeeds.
    void aFailedSaveKeepsTheWindowOpen()
    {
        WindowFixture f;
        std::filesystem::create_directory(f.settingsFile_);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QVERIFY(!f.window_->close());
        QVERIFY(f.window_->isVisible());
        QCOMPARE(MessageBoxes::shownTexts(),
                 QStringList{"Unable to write to " + QString::fromStdString(f.settingsFile_.string()) + "."});
        std::filesystem::remove(f.settingsFile_);
        QVERIFY(f.window_->close());
        QVERIFY(std::filesystem::is_regular_file(f.settingsFile_));
    }

    // Without a row count the save stops at "LCD lines"; picking one lets the
    // window close.
    void aCloseWithoutRowCountFails()
    {
        WindowFixture f(std::string("[Default]\nLCD lines=3\n"));
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QVERIFY(!f.window_->close());
        QVERIFY(f.window_->isVisible());
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{"'' is not a valid integer value."});
        f.control<QComboBox>("RowCombo")->setCurrentIndex(0);
        QVERIFY(f.window_->close());
        QVERIFY(calvaro::load_settings(f.settingsFile_).RowMode == calvaro::RowMode::One);
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowCloseTest)
#include "test_window_close.moc"
