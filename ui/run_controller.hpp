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

namespace calvaro::ui {

class RunController final : private Host {
public:
    explicit RunController(FrontEnd& front_end, std::chrono::milliseconds paint_interval = kWindowPaintInterval);

    // Whether a run is under way.
    bool running() const { return running_; }

    // Runs one conversion with these settings, unless a run is already under way
    // (a second START does nothing: false). The progress texts set last show
    // however the run ends; a FileError leaves the run here, after them. A run
    // whose history gave no entry ends with a warning, which says so when the
    // earlier list file was kept.
    bool start(const ConversionSettings& settings, const RunOptions& options = {});

private:
    void show_pending_progress();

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
    std::string ruler_;
};

}  // namespace calvaro::ui
