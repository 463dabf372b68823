/*
 * Shows the window program's errors, warnings and Yes/No questions through MessageBoxW, with the
 * executable's title as caption and the logic's texts converted by display_text, or by from_utf8
 * for show_unicode. Each of show, show_unicode and ask first hands its text to queued_answer,
 * which records it in one static TestAnswers and may return an answer so that no box appears. The
 * test functions fill, read and clear that same shared state, which lasts for the whole process.
 */
#include "message_box.hpp"

#include "text.hpp"

#include "settings/settings_path.hpp"
#include "ui/messages.hpp"

#include <deque>
#include <optional>

namespace calvaro::win32 {

namespace {

// The state shared by every box: answers waiting in order, every text offered, texts that met held
// boxes with nothing queued, and whether boxes are held.
struct TestAnswers {
    std::deque<ui::MessageAnswer> queue;
    std::vector<std::string> shown;
    std::vector<std::string> unanswered;
    bool hold = false;
};

// A function-local static, made on the first call, so every box and test function reaches the same
// object.
TestAnswers& test_answers()
{
    static TestAnswers answers;
    return answers;
}

// Records the text, then hands out the next queued answer, if there is one.
std::optional<ui::MessageAnswer> queued_answer(const std::string& text)
{
    TestAnswers& answers = test_answers();
    answers.shown.push_back(text);
    if (answers.queue.empty()) {
        // Not held and nothing queued: nullopt tells the caller to show a real box.
        if (!answers.hold)
            return std::nullopt;
        answers.unanswered.push_back(text);
        return ui::MessageAnswer::Closed;
    }
    const ui::MessageAnswer answer = answers.queue.front();
    answers.queue.pop_front();
    return answer;
}

int show_box(HWND owner, const std::wstring& text, UINT type)
{
    return MessageBoxW(owner, text.c_str(), application_title().c_str(), type | MB_SETFOREGROUND);
}

UINT icon_of(ui::MessageKind kind)
{
    return kind == ui::MessageKind::Warning ? MB_ICONWARNING : MB_ICONERROR;
}

}  // namespace

void MessageBoxes::show(HWND owner, ui::MessageKind kind, const std::string& text)
{
    // Any queued answer, even Yes or No, stands for pressing OK; its value is dropped.
    if (queued_answer(text))
        return;
    show_box(owner, display_text(text), MB_OK | icon_of(kind));
}

void MessageBoxes::show_unicode(HWND owner, ui::MessageKind kind, const std::string& utf8_text)
{
    if (queued_answer(utf8_text))
        return;
    show_box(owner, from_utf8(utf8_text), MB_OK | icon_of(kind));
}

ui::MessageAnswer MessageBoxes::ask(HWND owner, const std::string& text, ui::MessageAnswer default_answer)
{
    if (const auto queued = queued_answer(text))
        return *queued;
    // In an MB_YESNO box the second button is No, so only a default of No moves the default off
    // Yes; Closed gives Yes.
    const UINT default_button = default_answer == ui::MessageAnswer::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    switch (show_box(owner, display_text(text), MB_YESNO | MB_ICONQUESTION | default_button)) {
    case IDYES: return ui::MessageAnswer::Yes;
    case IDNO: return ui::MessageAnswer::No;
    // Any other result, such as 0 when MessageBoxW fails, counts as Closed.
    default: return ui::MessageAnswer::Closed;
    }
}

void MessageBoxes::queue_answer(ui::MessageAnswer answer)
{
    test_answers().queue.push_back(answer);
}

std::vector<std::string> MessageBoxes::shown_texts()
{
    return test_answers().shown;
}

std::vector<std::string> MessageBoxes::unanswered_texts()
{
    return test_answers().unanswered;
}

void MessageBoxes::hold_boxes_for_test(bool hold)
{
    test_answers().hold = hold;
}

void MessageBoxes::clear_for_test()
{
    TestAnswers& answers = test_answers();
    answers.queue.clear();
    answers.shown.clear();
    answers.unanswered.clear();
}

std::wstring application_title()
{
    return from_utf8(ui::title_from_file_path(utf8(executable_path().native())));
}

void report_current_exception(HWND owner) noexcept
{
    try {
        // Goes through show, so a test's queued answer or held boxes take this report too.
        MessageBoxes::show(owner, ui::MessageKind::Error, ui::exception_report(std::current_exception()));
    } catch (...) {
        // The report itself failed; nothing is left to show it with.
    }
}

}  // namespace calvaro::win32
