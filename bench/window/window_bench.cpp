// Times a run from the main window's START on a history file, on the offscreen
// platform unless QT_QPA_PLATFORM names another:
//
//   calvaro-window-bench HISTORY OUTPUT [SETTINGS] [--runs N] [--picture PNG]
//   calvaro-window-bench --preview HISTORY [--runs N] [--picture PNG]
//
// The fields other than the two paths come from SETTINGS (the file that
// calvaro-cli's --settings reads), or are a first start's without it; the
// prompt is off. OUTPUT is removed before each run. Prints the time of each run and the
// best; --picture saves the window as it looks after the last run.
// With --preview it times instead the LCD preview's listing of HISTORY, from
// the call to the list shown with its first record picked.

#include "ui/qt/application.hpp"
#include "ui/qt/main.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/preview.hpp"
#include "ui/qt/prompt.hpp"

#include <QLabel>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Arguments {
    std::string history;
    std::string output;
    std::filesystem::path settings;
    int runs = 3;
    QString picture;
    bool preview = false;
};

bool parse(int argc, char** argv, Arguments& args)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            args.runs = std::atoi(argv[++i]);
        else if (arg == "--picture" && i + 1 < argc)
            args.picture = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--preview")
            args.preview = true;
        else
            positional.push_back(arg);
    }
    if (args.runs < 1)
        return false;
    if (args.preview) {
        if (positional.size() != 1)
            return false;
        args.history = positional[0];
        return true;
    }
    if (positional.size() < 2 || positional.size() > 3)
        return false;
    args.history = positional[0];
    args.output = positional[1];
    if (positional.size() == 3)
        args.settings = positional[2];
    return true;
}

// Times the preview's listing of the history file, each run in a dialog
// shown a moment before, as the main window's Preview button shows it.
int timePreview(const Arguments& args)
{
    double best = 0;
    for (int run = 1; run <= args.runs; ++run) {
        PreviewDialog preview;
        preview.show();
        const auto start = std::chrono::steady_clock::now();
        preview.loadHistory(args.history);
        QCoreApplication::processEvents();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = run == 1 ? took.count() : std::min(best, took.count());
        std::printf("run %d: %.1f ms, %s\n", run, took.count(), qPrintable(preview.statusText()));
        if (run == args.runs && !args.picture.isEmpty() && !preview.grab().save(args.picture)) {
            std::fprintf(stderr, "calvaro-window-bench: cannot save %s\n", qPrintable(args.picture));
            return 1;
        }
    }
    std::printf("best: %.1f ms\n", best);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    calvaro::ui::Application application(argc, argv);
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fputs("usage: calvaro-window-bench HISTORY OUTPUT [SETTINGS] [--runs N] [--picture PNG]\n"
                   "       calvaro-window-bench --preview HISTORY [--runs N] [--picture PNG]\n",
                   stderr);
        return 2;
    }
    if (args.preview)
        return timePreview(args);

    // An empty settings path loads a first start's settings; the window is
    // never closed, so nothing is saved.
    MainWindow window(args.settings);
    PromptDialog prompt;
    window.setPromptDialog(&prompt);
    calvaro::ConversionSettings fields = window.fieldSettings();
    fields.HistPath = args.history;
    fields.LCDPath = args.output;
    fields.Prompt = false;
    window.setFieldSettings(fields);
    window.show();
    QCoreApplication::processEvents();

    double best = 0;
    for (int run = 1; run <= args.runs; ++run) {
        // Each run writes a new list file, as calvaro-cli does in bench/run.
        std::error_code ignored;
        std::filesystem::remove(args.output, ignored);
        calvaro::ui::MessageBoxes::clearForTest();
        const auto start = std::chrono::steady_clock::now();
        window.startRun();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        QCoreApplication::processEvents();
        const QStringList shown = calvaro::ui::MessageBoxes::shownTexts();
        for (const QString& text : shown) {
            std::fprintf(stderr, "calvaro-window-bench: %s\n", qPrintable(text));
            return 1;
        }
        best = run == 1 ? took.count() : std::min(best, took.count());
        std::printf("run %d: %.1f ms, %s\n", run, took.count(),
                    qPrintable(window.findChild<QLabel*>(QStringLiteral("progressCountLabel"))->text()));
    }
    std::printf("best: %.1f ms\n", best);
    if (!args.picture.isEmpty() && !window.grab().save(args.picture)) {
        std::fprintf(stderr, "calvaro-window-bench: cannot save %s\n", qPrintable(args.picture));
        return 1;
    }
    return 0;
}
