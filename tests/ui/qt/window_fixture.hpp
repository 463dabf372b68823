#pragma once
// Shared pieces of the window tests: the test program's entry, which uses the
// program's own application object (and so its error report), and a main
// window with its prompt dialog and a settings file in a fresh folder.

#include "support/one_game.hpp"
#include "support/temp_dir.hpp"
#include "ui/qt/application.hpp"
#include "ui/qt/main.hpp"
#include "ui/qt/prompt.hpp"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#define CALVARO_WINDOW_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        calvaro::ui::Application application(argc, argv);                                                              \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

namespace calvaro::test {

class WindowFixture {
public:
    // settingsText: what the settings file holds; without it there is no file.
    explicit WindowFixture(const std::optional<std::string>& settingsText = std::nullopt);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // The window's control of that name; the test program stops when there is none.
    template <typename T>
    T* control(const char* name) const
    {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            qFatal("the main window has no %s", name);
        return found;
    }

    // Sets a path field the way a Browse would leave it.
    void setPath(const char* fieldName, const std::string& path) const;
    // Presses START with the mouse, as the user would.
    void clickStart() const;

    TempDir dir_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<PromptDialog> prompt_;
};

// A window whose paths name a history file (historyName in the fixture's
// folder) holding history, and a list file beside it; 24 columns unless the
// settings say otherwise.
struct RunFixture : WindowFixture {
    explicit RunFixture(const std::string& history, const std::string& settings = "[Default]\nLCD length=24\n",
                        const std::string& historyName = "history.dat");

    QString progress(const char* name) const;
    bool progressShown() const;

    std::string historyPath_;
    std::string listPath_;
};

// Calls action with the modal dialog that opens next, as soon as its event loop
// runs; gives up (and fails the test) when none opens within a few seconds.
void whenModalOpens(std::function<void(QWidget*)> action);

}  // namespace calvaro::test
