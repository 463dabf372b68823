// The window program stopped by a signal in the middle of a run (a session that
// logs out): the list's temporary file goes, no list file is left half
// written, and the program ends by the signal. The window runs in a child process, made before
// any Qt object exists; the run waits at the long-text prompt meanwhile.

#include "ui/qt/application.hpp"
#include "ui/qt/main.hpp"
#include "ui/qt/prompt.hpp"

#include "support/temp_dir.hpp"

#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using calvaro::test::names_in;
using calvaro::test::TempDir;
using calvaro::test::write_file;

namespace {

[[noreturn]] void run_window(int argc, char** argv, const fs::path& settings)
{
    calvaro::ui::Application application(argc, argv);
    MainWindow window(settings);
    PromptDialog prompt;
    window.setPromptDialog(&prompt);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.findChild<QPushButton*>("startButton")->click(); });
    application.exec();
    std::_Exit(0);
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    TempDir dir;
    const fs::path settings = dir.path() / "calvaro.INI";
    write_file(dir.file("history.dat"), "$info=longgame,\n$bio\nA Game Whose Title Is Too Long (c) 1990 X.\n");
    write_file(settings, "[Default]\nHistPath=" + dir.file("history.dat") + "\nLCDPath=" + dir.file("list.lcd") +
                             "\nLCD length=20\nPrompt=1\n");
    // The settings file is saved when the window closes; a stop does not close it.
    const std::set<std::string> before = names_in(dir.path());

    const pid_t child = ::fork();
    if (child < 0)
        return fail("cannot fork");
    if (child == 0)
        run_window(argc, argv, settings);

    // Under way once the list's temporary file stands beside it.
    bool under_way = false;
    for (int tries = 0; !under_way && tries < 3000; ++tries) {
        under_way = names_in(dir.path()).size() > before.size();
        if (!under_way)
            ::usleep(10'000);
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!under_way)
        return fail("no temporary file appeared");
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM)
        return fail("the program did not end by the signal: status " + std::to_string(status));
    if (names_in(dir.path()) != before)
        return fail("a file was left behind");
    std::puts("PASS: the stopped window program left no list file and no temporary file");
    return 0;
}
