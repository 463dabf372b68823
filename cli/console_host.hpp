#pragma once
// The conversion run's host at a console: settings from the command line,
// messages and progress on standard error, questions and the long-text prompt
// asked and answered at the terminal.

#include "conversion/run/progress_throttle.hpp"

#include "conversion/conversion_settings.hpp"
#include "conversion/run/host.hpp"
#include "conversion/run/run.hpp"

#include <cstdio>
#include <string>

namespace calvaro::cli {

// Where the host talks, and what stands there.
struct Console {
    std::FILE* err = stderr;       // messages and progress
    std::FILE* ask = nullptr;      // questions and prompts; none when there is no terminal to ask on
    int answer_fd = -1;            // answers are read from here
    bool err_is_terminal = false;  // the progress line can update itself
    int columns = 0;               // the terminal's width, 0 when unknown

    // Standard error as it is, and the terminal to ask on.
    static Console standard();
};

class ConsoleHost final : public Host {
public:
    struct Flags {
        bool force = false;  // overwrite without asking
        bool quiet = false;  // no progress, no closing line
    };

    ConsoleHost(ConversionSettings settings, Flags flags, Console console = Console::standard());

    // The settings of the run, which its messages name the files of.
    const ConversionSettings& settings() const { return settings_; }

    // Ends the progress line, if one is showing, so that what follows starts on a line of its own.
    void end_progress_line();
    // Shows how the run finished: the last progress texts on a line of their own,
    // with the edits used and not used when the run had edits, the entries a
    // games list left out, and the software-list biographies passed over; and a
    // warning when the history file gave no entry (or none of the listed
    // games), which says whether the earlier list was kept.
    void report_finished(const RunSummary& summary, bool list_kept);

    void untick_prompt() override {}
    void reading_archive(const std::string& name) override;
    void show_error(const std::string& text) override;
    bool answered_no(const std::string& question) override;
    void set_progress(ProgressText which, const std::string& text) override;
    void show_progress() override;
    void repaint() override;
    void set_ruler(const std::string& ruler) override;
    PromptResult prompt_for_long_text(const std::string& name, const std::string& text) override;

private:
    std::string progress_text() const;
    void paint();
    void print(const std::string& text);
    void ask(const std::string& text);

    ConversionSettings settings_;
    Flags flags_;
    Console console_;
    std::string archived_;  // "history.zip: history.xml" for an archived history
    std::string what_;
    std::string count_;
    std::string ruler_;
    bool progress_on_ = false;   // the run has shown its progress texts
    bool line_showing_ = false;  // a progress line stands unfinished on the terminal
    ProgressThrottle throttle_{kTerminalPaintInterval};
};

}  // namespace calvaro::cli
