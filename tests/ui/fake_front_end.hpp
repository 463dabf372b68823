#pragma once
// A front end for the window logic's tests: a record of what the window would
// have shown or asked, with answers given in advance.

#include "ui/front_end.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace calvaro::test {

class FakeFrontEnd : public ui::FrontEnd {
public:
    // Answers, taken in order. With none left a question is answered Yes and a
    // prompt closed with Cancel.
    std::deque<ui::MessageAnswer> answers_;
    std::deque<PromptResult> prompt_answers_;
    // Called at each prompt before it is answered, as the user acts while the dialog is open.
    std::function<void()> while_prompting_;

    // What the window did, in order: "error: ...", "warning: ...", "question
    // (default Yes|No): ...", "progress: WHAT | COUNT", "hide progress",
    // "prompt: GAME|TEXT|RULER", "untick prompt".
    std::vector<std::string> events_;
    // How often keep_alive was called, and what it does each time.
    int keep_alives_ = 0;
    std::function<void()> while_keeping_alive_;

    void show_message(ui::MessageKind kind, const std::string& text) override;
    ui::MessageAnswer ask(const std::string& question, ui::MessageAnswer default_answer) override;
    void show_progress(const ui::ProgressTexts& texts) override;
    void hide_progress() override;
    PromptResult prompt_for_text(const ui::PromptRequest& request) override;
    void untick_prompt() override;
    void keep_alive() override;
};

}  // namespace calvaro::test
