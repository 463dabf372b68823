#pragma once
// START: one conversion run at a time, with the fields' settings as they were
// at the click (the window takes no input while the run lasts: the front end's
// keep_alive drops it, at the paints' pace and once at the end), its progress
// paced for the screen, and what the window shows when the run ends.

#include "conversion/run/progress_throttle.hpp"
#include "front_end.hpp"

#include "conversion/conversion_settings.hpp"
#include "conversion/run/host.hpp"
#include "conversion/run/run.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace calvaro::ui {

// What the progress panel says after a run that an error ended once it had
// started, beside the count it had reached; the error's message tells the rest.
inline constexpr std::string_view kRunStopped = "Stopped: see the message.";

class RunController final : private Host {
public:
    explicit RunController(FrontEnd& front_end, std::chrono::milliseconds paint_interval = kWindowPaintInterval);

    // Whether a run is under way.
    bool running() const { return running_; }

    // Runs one conversion with these settings, unless a run is already under way
    // (a second START does nothing: false). The progress texts set last show
    // when the run ends. An error that ends a started run (a FileError leaves
    // the run here) shows kRunStopped instead of what was being processed,
    // before the error is reported. A run that never started (refused by a
    // check, declined at the overwrite question, or failed before its progress
    // showed) hides an earlier run's texts. A run whose history gave no entry
    // ends with a warning, which says so when the earlier list file was kept.
    bool start(const ConversionSettings& settings, const RunOptions& options = {});
    // START refused before the run (the window's own check): an earlier run's
    // texts go, and the message shows. Nothing while a run lasts (false).
    bool refuse(const std::string& message);

private:
    void show_pending_progress();
    // What the panel shows once a run is over; stopped: an error ended it.
    void show_end(bool stopped);
    // Hides the texts of an earlier run, when they show.
    void hide_earlier_progress();

    // Host
    void untick_prompt() override;
    void show_error(const std::string& text) override;
    bool answered_no(const std::string& question) override;
    void set_progress(ProgressText which, const std::string& text) override;
    void show_progress() override;
    void repaint() override;
    void set_ruler(const std::string& ruler) override;
    PromptResult prompt_for_long_text(const std::string& name, const std::string& text) override;

    FrontEnd& front_end_;
    ProgressThrottle throttle_;
    bool running_ = false;
    ProgressTexts progress_;
    bool progress_shown_ = false;    // the run has shown its progress texts
    bool progress_pending_ = false;  // set since they were last shown
    bool panel_shown_ = false;       // the window shows a run's texts, this run's or an earlier one's
    std::string ruler_;
};

}  // namespace calvaro::ui
