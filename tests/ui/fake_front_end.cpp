/*
 * Implements FakeFrontEnd by adding a line of text to events_ for each call, so a test can compare
 * what the window logic showed, in order. Questions and prompts are answered from queues that the
 * test fills beforehand.
 */
#include "fake_front_end.hpp"

namespace calvaro::test {

void FakeFrontEnd::show_message(ui::MessageKind kind, const std::string& text)
{
    events_.push_back((kind == ui::MessageKind::Error ? "error: " : "warning: ") + text);
}

ui::MessageAnswer FakeFrontEnd::ask(const std::string& question, ui::MessageAnswer default_answer)
{
    events_.push_back(std::string("question (default ") + (default_answer == ui::MessageAnswer::No ? "No" : "Yes") +
                      "): " + question);
    // An empty queue gives Yes, whatever default_answer says.
    if (answers_.empty())
        return ui::MessageAnswer::Yes;
    const ui::MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void FakeFrontEnd::show_progress(const ui::ProgressTexts& texts)
{
    events_.push_back("progress: " + texts.what + " | " + texts.count);
}

void FakeFrontEnd::hide_progress()
{
    events_.push_back("hide progress");
}

PromptResult FakeFrontEnd::prompt_for_text(const ui::PromptRequest& request)
{
    events_.push_back("prompt: " + request.game + "|" + request.text + "|" + request.ruler);
    // The hook runs after the prompt is logged and before an answer is taken, so anything it
    // triggers lands in events_ after the prompt line.
    if (while_prompting_)
        while_prompting_();
    // With no answers queued, the result holds the request's text unchanged, with both flags
    // false.
    if (prompt_answers_.empty())
        return PromptResult{false, request.text, false};
    PromptResult answer = prompt_answers_.front();
    prompt_answers_.pop_front();
    return answer;
}

void FakeFrontEnd::untick_prompt()
{
    events_.push_back("untick prompt");
}

void FakeFrontEnd::keep_alive()
{
    // The count goes up before the hook runs, so the hook sees its own call already counted.
    ++keep_alives_;
    if (while_keeping_alive_)
        while_keeping_alive_();
}

}  // namespace calvaro::test
