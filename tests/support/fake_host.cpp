/*
 * Implements the test host by appending one text line per call to events_, answering questions and
 * long-text prompts from queues filled in advance, and running conversions with its own settings_.
 */
#include "fake_host.hpp"

namespace calvaro::test {

// rfind from position 0 only tests whether e begins with prefix, so an empty prefix returns every
// event, in order.
std::vector<std::string> FakeHost::events_starting(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

RunOutcome FakeHost::run(const RunOptions& options, RunSummary* summary)
{
    return run_conversion(settings_, *this, options, summary);
}

void FakeHost::untick_prompt()
{
    settings_.Prompt = false;
    events_.push_back("untick prompt");
}

void FakeHost::show_error(const std::string& text)
{
    events_.push_back("error: " + text);
}

void FakeHost::reading_archive(const std::string& name)
{
    events_.push_back("archive: " + name);
}

// The question is recorded before it is answered, so a test sees it even when the queue is empty
// and the answer falls back to false, that is Yes.
bool FakeHost::answered_no(const std::string& question)
{
    events_.push_back("question: " + question);
    if (no_answers_.empty())
        return false;
    const bool no = no_answers_.front();
    no_answers_.pop_front();
    return no;
}

void FakeHost::set_progress(ProgressText which, const std::string& text)
{
    if (which == ProgressText::What) {
        progress_what_ = text;
        events_.push_back("what: " + text);
    } else {
        progress_count_ = text;
        events_.push_back("count: " + text);
    }
}

void FakeHost::show_progress()
{
    progress_shown_ = true;
    events_.push_back("show progress");
}

void FakeHost::repaint()
{
    ++repaints_;
}

void FakeHost::set_ruler(const std::string& text)
{
    ruler_ = text;
    events_.push_back("ruler: " + text);
}

PromptResult FakeHost::prompt_for_long_text(const std::string& name, const std::string& text)
{
    events_.push_back("prompt: " + name + "|" + text);
    // With no answer queued, the prompt returns the text it was given, unchanged, with both flags
    // false.
    if (prompt_answers_.empty())
        return PromptResult{false, text, false};
    PromptResult answer = prompt_answers_.front();
    prompt_answers_.pop_front();
    return answer;
}

}  // namespace calvaro::test
