#pragma once
// Every message box of the window program goes through here, so that a test
// can answer the boxes in advance and read what they said. The texts are the
// window logic's bytes (Windows-1252); the caption is the program's title.

#include "ui/front_end.hpp"

#include <string>
#include <vector>

#include <windows.h>

namespace calvaro::win32 {

class MessageBoxes {
public:
    // An error or a warning with an OK button.
    static void show(HWND owner, ui::MessageKind kind, const std::string& text);
    // The same for a text in UTF-8, which may hold any character (a path that
    // Windows-1252 cannot show).
    static void show_unicode(HWND owner, ui::MessageKind kind, const std::string& utf8_text);
    // A question with Yes and No; default_answer picks the default button.
    // Windows gives such a box neither Escape nor a close box.
    static ui::MessageAnswer ask(HWND owner, const std::string& text, ui::MessageAnswer default_answer);

    // For tests. While answers are queued, each box takes the next one instead
    // of showing itself (a box with OK takes one too, whatever it is). Every
    // text is recorded, queued or not. With boxes held, a box that finds no
    // answer queued is not shown either: it is recorded as unanswered and
    // taken as closed, so that a test fails instead of waiting.
    static void queue_answer(ui::MessageAnswer answer);
    static std::vector<std::string> shown_texts();
    static std::vector<std::string> unanswered_texts();
    static void hold_boxes_for_test(bool hold);
    static void clear_for_test();
};

// The caption of the program's message boxes: the title made from the
// executable's file name.
std::wstring application_title();

// Runs a handler and reports an exception that leaves it in an error box:
// no exception may unwind through Windows' own code.
template <typename Handler>
void reporting_exceptions(HWND owner, Handler&& handler) noexcept;

// Shows the exception being handled. Call it only from inside a catch block.
void report_current_exception(HWND owner) noexcept;

template <typename Handler>
void reporting_exceptions(HWND owner, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        report_current_exception(owner);
    }
}

}  // namespace calvaro::win32
