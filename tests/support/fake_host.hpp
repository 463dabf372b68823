#pragma once
// A host for tests: the settings a test runs with, and a record of everything
// the run showed or asked, with answers given in advance.

#include "conversion/conversion_settings.hpp"
#include "conversion/run/host.hpp"
#include "conversion/run/run.hpp"

#include <deque>
#include <string>
#include <vector>

namespace calvaro::test {

class FakeHost : public Host {
public:
    // What run() hands the run; "untick prompt" unticks Prompt here.
    ConversionSettings settings_;

    // Answers, taken in order. No more answers: the question is answered Yes and
    // a prompt is closed with Cancel.
    std::deque<bool> no_answers_;
    std::deque<PromptResult> prompt_answers_;

    // What the run did, in order: "error: ...", "question: ...", "what: ...",
    // "count: ...", "show progress", "ruler: ...", "prompt: NAME|TEXT", "untick prompt",
    // "archive: NAME".
    std::vector<std::string> events_;
    int repaints_ = 0;
    std::string progress_what_;
    std::string progress_count_;
    bool progress_shown_ = false;
    std::string ruler_;

    // Runs a conversion with settings_ and this host.
    RunOutcome run(const RunOptions& options = {}, RunSummary* summary = nullptr);

    // Only the events whose text starts with prefix.
    std::vector<std::string> events_starting(const std::string& prefix) const;

    void untick_prompt() override;
    void reading_archive(const std::string& name) override;
    void show_error(const std::string& text) override;
    bool answered_no(const std::string& question) override;
    void set_progress(ProgressText which, const std::string& text) override;
    void show_progress() override;
    void repaint() override;
    void set_ruler(const std::string& text) override;
    PromptResult prompt_for_long_text(const std::string& name, const std::string& text) override;
};

}  // namespace calvaro::test
