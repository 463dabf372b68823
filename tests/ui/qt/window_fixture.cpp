/*
 * Builds a fresh main window on a settings file in the fixture's own folder for each UI test,
 * optionally writing given settings text first, and resets the message-box test state on both
 * construction and destruction. RunFixture adds a history file, points the window's path fields at
 * it and at a list file, and reads the progress labels. whenModalOpens lets a test script a dialog
 * before the click that opens it, since that click blocks in the dialog's own event loop.
 */
#include "window_fixture.hpp"

#include "ui/qt/message_box.hpp"
#include "ui/qt/path_edit.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace calvaro::test {

// settingsFile_ is built from dir_, so dir_ must be declared before it in the class; with no text,
// no file is written and the window starts without one.
WindowFixture::WindowFixture(const std::optional<std::string>& settingsText)
    : settingsFile_(dir_.path() / "calvaro.INI")
{
    ui::MessageBoxes::clearForTest();
    if (settingsText)
        write_file(settingsFile_, *settingsText);
    window_ = std::make_unique<MainWindow>(settingsFile_);
    prompt_ = std::make_unique<PromptDialog>();
    // The fixture keeps ownership of the prompt; the window only gets its pointer.
    window_->setPromptDialog(prompt_.get());
    window_->show();
    // Waiting for exposure gives later geometry and focus checks real on-screen positions.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

WindowFixture::~WindowFixture()
{
    ui::MessageBoxes::clearForTest();
}

// list.lcd is only a path here; nothing creates the file until a run does.
RunFixture::RunFixture(const std::string& history, const std::string& settings, const std::string& historyName)
    : WindowFixture(settings), historyPath_(dir_.file(historyName)), listPath_(dir_.file("list.lcd"))
{
    write_file(historyPath_, history);
    setPath("historyPathEdit", historyPath_);
    setPath("listPathEdit", listPath_);
}

QString RunFixture::progress(const char* name) const
{
    return control<QLabel>(name)->text();
}

bool RunFixture::progressShown() const
{
    return control<QLabel>("progressLabel")->isVisible();
}

void WindowFixture::setPath(const char* fieldName, const std::string& path) const
{
    control<ui::PathEdit>(fieldName)->setPath(path);
}

void WindowFixture::clickStart() const
{
    QTest::mouseClick(control<QPushButton>("startButton"), Qt::LeftButton);
}

namespace {

void waitForModal(std::function<void(QWidget*)> action, int triesLeft)
{
    // The timer fires from inside the event loop of whatever modal dialog the test's click opened,
    // so the action runs while that dialog is open.
    QTimer::singleShot(
        10, qApp,
        [action = std::move(action), triesLeft]() mutable {
            if (QWidget* modal = QApplication::activeModalWidget())
                action(modal);
            else if (triesLeft > 0)
                waitForModal(std::move(action), triesLeft - 1);
            else
                QFAIL("no modal dialog opened");
        });
}

}  // namespace

void whenModalOpens(std::function<void(QWidget*)> action)
{
    // 500 retries at 10 ms each give a dialog about five seconds to appear before the test fails.
    waitForModal(std::move(action), 500);
}

}  // namespace calvaro::test
