#pragma once
// What a conversion run needs from the program that drives it: somewhere to show
// messages, ask questions, show progress and offer too-long texts for editing.
// The window programs, calvaro-cli and the tests' fake host each implement
// this; the run touches nothing else outside its two files. The settings reach
// the run as a value of their own (see run.hpp).

#include <string>

namespace calvaro {

// The answer of the long-text prompt.
struct PromptResult {
    bool ok = false;                 // closed with OK (anything else counts as Cancel)
    std::string text;                // the edit field's text when it closed
    bool dont_prompt_again = false;  // "Don't prompt me again, truncate instead!" ticked
};

// The two progress texts a run writes ("Progress:" is the fixed first one).
enum class ProgressText { What, Count };

class Host {
public:
    virtual ~Host() = default;

    // The user asked not to be prompted again: the run has switched prompting
    // off for the rest of its texts, and the host unticks its own prompt box.
    virtual void untick_prompt() = 0;

    // An error message box with an OK button. The names and paths that a
    // message or a question shows are printable (base/text.hpp).
    virtual void show_error(const std::string& text) = 0;
    // A Yes/No question; true when the answer was No. Closing the question without
    // answering counts as No.
    virtual bool answered_no(const std::string& question) = 0;

    // The history comes out of an archive; name is how messages name it
    // ("history.zip: history.xml"). Told before the first progress text. A
    // window's progress shows the games' names alone, as for any history file.
    virtual void reading_archive(const std::string& /*name*/) {}

    virtual void set_progress(ProgressText which, const std::string& text) = 0;
    virtual void show_progress() = 0;
    // Show pending progress changes now, without taking user input. Called after
    // every names line and every entry; a host may skip paints that come too often
    // as long as the last state of a run gets shown.
    virtual void repaint() = 0;

    // The length ruler shown under the prompt's edit field, placed at each run's start.
    virtual void set_ruler(const std::string& ruler) = 0;
    // Offer a too-long text for editing; name is the entry's first game name,
    // made printable (base/text.hpp) as the progress texts' names are.
    virtual PromptResult prompt_for_long_text(const std::string& name, const std::string& text) = 0;
};

}  // namespace calvaro
