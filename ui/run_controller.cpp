#include "run_controller.hpp"

#include "prompt.hpp"

#include "base/text.hpp"

#include <exception>

namespace calvaro::ui {

RunController::RunController(FrontEnd& front_end, std::chrono::milliseconds paint_interval)
    : front_end_(front_end), throttle_(paint_interval)
{}

bool RunController::start(const ConversionSettings& settings, const RunOptions& options)
{
    if (running_)
        return false;
    running_ = true;
    progress_shown_ = progress_pending_ = false;
    throttle_.reset();
    // However the run ends, a file error included, the panel says so; an
    // error is reported after this, with the panel showing where the run stopped.
    struct Done {
        RunController& controller;
        const int failures = std::uncaught_exceptions();
        ~Done()
        {
            try {
                // Input that came since the last paint is dropped too, rather
                // than acted on once the run has ended.
                controller.front_end_.keep_alive();
            } catch (...) {
                // The run's own failure, if any, is the one to report.
            }
            controller.running_ = false;
            try {
                controller.show_end(std::uncaught_exceptions() > failures);
            } catch (...) {
                // Showing failed too; the run's own failure is the one to report.
            }
        }
    } done{*this};
    RunSummary summary;
    const RunOutcome outcome = run_conversion(settings, *this, options, &summary);
    if (outcome == RunOutcome::Kept || (outcome == RunOutcome::Done && summary.records == 0)) {
        show_pending_progress();
        const std::string kept = outcome == RunOutcome::Kept ? settings.LCDPath : std::string();
        front_end_.show_message(MessageKind::Warning,
                                no_biography_warning(summary.history_name, kept, summary.left_out > 0));
    }
    return true;
}

bool RunController::refuse(const std::string& message)
{
    if (running_)
        return false;
    hide_earlier_progress();
    front_end_.show_message(MessageKind::Error, printable_lines(message));
    return true;
}

void RunController::show_end(bool stopped)
{
    if (!progress_shown_) {
        hide_earlier_progress();
        return;
    }
    if (stopped) {
        // The list file was not written (an earlier one stays as it was), so
        // a count of records created would read as if it had been.
        progress_.what = kRunStopped;
        progress_.count.clear();
        progress_pending_ = true;
    }
    show_pending_progress();
}

void RunController::hide_earlier_progress()
{
    if (!panel_shown_)
        return;
    panel_shown_ = false;
    front_end_.hide_progress();
}

void RunController::show_pending_progress()
{
    if (!progress_shown_ || !progress_pending_)
        return;
    progress_pending_ = false;
    front_end_.show_progress(progress_);
    throttle_.painted();
}

void RunController::untick_prompt()
{
    front_end_.untick_prompt();
}

void RunController::show_error(const std::string& text)
{
    // A check refused the run: the earlier run's texts go before its message shows.
    if (!progress_shown_)
        hide_earlier_progress();
    front_end_.show_message(MessageKind::Error, printable_lines(text));
}

bool RunController::answered_no(const std::string& question)
{
    // Only Yes overwrites; closing the question without an answer keeps the file.
    return front_end_.ask(printable_lines(question), MessageAnswer::Yes) != MessageAnswer::Yes;
}

void RunController::set_progress(ProgressText which, const std::string& text)
{
    // Kept until the next paint.
    (which == ProgressText::What ? progress_.what : progress_.count) = text;
    progress_pending_ = true;
}

void RunController::show_progress()
{
    progress_shown_ = true;
    panel_shown_ = true;
    progress_pending_ = true;
    show_pending_progress();
}

void RunController::repaint()
{
    // At the paints' pace the front end also keeps the program answering.
    if (!throttle_.due())
        return;
    show_pending_progress();
    front_end_.keep_alive();
    throttle_.painted();
}

void RunController::set_ruler(const std::string& ruler)
{
    ruler_ = ruler;
}

PromptResult RunController::prompt_for_long_text(const std::string& name, const std::string& text)
{
    // The window behind the dialog shows where the run stands.
    show_pending_progress();
    return front_end_.prompt_for_text(prompt_request(name, text, ruler_));
}

}  // namespace calvaro::ui
