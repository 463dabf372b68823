#pragma once
// What a window program does for the window logic: the one interface through
// which ui/ reaches a toolkit. Each toolkit's main window implements it.

#include "messages.hpp"

#include "conversion/run/host.hpp"

#include <string>

namespace calvaro::ui {

enum class MessageKind { Error, Warning };

// The two progress texts beside START ("Progress:" is the fixed first one).
struct ProgressTexts {
    std::string what;   // "Processing MOONRACE"
    std::string count;  // "12 records created"
};

// What the long-text prompt shows.
struct PromptRequest {
    std::string game;   // "Game: " and the entry's first name
    std::string text;   // the too-long text, for editing
    std::string ruler;  // the length ruler under the edit field
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // A message box with an OK button, titled by the program's title. The
    // texts of messages and questions come printable (base's printable_lines):
    // no control character but the line feeds that part their lines.
    virtual void show_message(MessageKind kind, const std::string& text) = 0;
    // A question with Yes and No; default_answer is the default button.
    virtual MessageAnswer ask(const std::string& question, MessageAnswer default_answer) = 0;
    // Shows the progress texts (they are hidden until the first run shows them)
    // and paints them at once, taking no input.
    virtual void show_progress(const ProgressTexts& texts) = 0;
    // Hides the progress texts again, as before the first run: a run that did
    // not start leaves no earlier run's texts behind, which would read as its own.
    virtual void hide_progress() = 0;
    // The modal long-text prompt.
    virtual PromptResult prompt_for_text(const PromptRequest& request) = 0;
    // Unticks "Prompt if lines exceeds LCD length".
    virtual void untick_prompt() = 0;
    // While a run lasts, at the pace of its paints and once more when it ends:
    // the front end keeps the program answering its system (a toolkit that
    // needs its waiting messages taken takes them here) and drops the user's
    // input to its windows, so that the run is the only thing going on. The
    // dialogs that the run opens (the prompt, the message boxes) take input.
    virtual void keep_alive() = 0;
};

}  // namespace calvaro::ui
