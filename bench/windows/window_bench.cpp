// Times calvaro.exe's START on a history file, as a whole process under Wine
// (with its null graphics driver, no display):
//
//   calvaro-window-bench.exe HISTORY OUTPUT
//   calvaro-window-bench.exe --preview HISTORY
//
// The first creates the main window with a first start's settings and the two
// paths, clicks START once in process, prints how long the click took (wall
// clock), and exits; a message box (a refusal, a file error) ends it with
// status 1 and the box's text. bench/run-windows sets that time against
// calvaro-cli.exe's whole process on the same file. The second opens
// the LCD preview on the history file and prints how long listing took.

#include "ui/win32/main.hpp"
#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: calvaro-window-bench HISTORY OUTPUT | --preview HISTORY\n", stderr);
        return 2;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    calvaro::win32::MessageBoxes::hold_boxes_for_test(true);
    if (std::string(argv[1]) == "--preview") {
        PreviewDialog preview(nullptr);
        ShowWindow(preview.window(), SW_SHOW);
        const auto start = std::chrono::steady_clock::now();
        preview.load_history(argv[2]);
        UpdateWindow(preview.window());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("preview: %d records listed in %.0f ms\n", preview.listed_count(), took.count());
        return preview.listed_count() > 0 ? 0 : 1;
    }
    // No settings file: a first start's settings, and nothing is saved.
    MainWindow window(calvaro::SettingsFiles{});
    calvaro::ui::FieldValues fields = window.field_values();
    fields.text(calvaro::TextField::HistPath) = argv[1];
    fields.text(calvaro::TextField::LCDPath) = argv[2];
    window.set_field_values(fields);
    ShowWindow(window.window(), SW_SHOW);
    std::error_code ignored;
    std::filesystem::remove(argv[2], ignored);
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(GetDlgItem(window.window(), IDC_START_BUTTON), BM_CLICK, 0, 0);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    for (const std::string& text : calvaro::win32::MessageBoxes::shown_texts()) {
        std::fprintf(stderr, "calvaro-window-bench: %s\n", text.c_str());
        return 1;
    }
    std::printf("start: %.0f ms\n", took.count());
    return 0;
}
