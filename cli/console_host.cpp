/*
 * Carries a conversion run's messages, progress and questions to a console. Console::standard
 * picks standard error for output and, when one opens, a terminal to ask on. ConsoleHost keeps the
 * run's progress texts and repaints them as one self-overwriting line on a terminal, throttled;
 * before any message, question or prompt, end_progress_line finishes that line so the new text
 * starts on a line of its own. report_finished adds the summary's counts to the count text and
 * prints the closing line. The quiet flag suppresses progress and the closing line, and the force
 * flag answers the overwrite question without asking.
 */
#include "console_host.hpp"

#include "console_output.hpp"
#include "terminal.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"

namespace calvaro::cli {

namespace {

// Ruler and edited text line up behind this margin.
constexpr const char* margin = "  ";

}  // namespace

Console Console::standard()
{
    Console console;
    // Without such a terminal, ask stays null, and questions and prompts take their no-answer
    // paths.
    if (const auto terminal = open_question_terminal()) {
        console.ask = terminal->out;
        console.answer_fd = terminal->in;
    }
    console.err_is_terminal = is_terminal(2);
    // The width matters only for the repainted line, so it is looked up only when standard error
    // is a terminal.
    console.columns = console.err_is_terminal ? terminal_columns(2) : 0;
    return console;
}

ConsoleHost::ConsoleHost(ConversionSettings settings, Flags flags, Console console)
    : settings_(std::move(settings)), flags_(flags), console_(console)
{}

void ConsoleHost::print(const std::string& text)
{
    write_text(console_.err, text);
    std::fflush(console_.err);
}

void ConsoleHost::ask(const std::string& text)
{
    write_text(console_.ask, text);
    std::fflush(console_.ask);
}

std::string ConsoleHost::progress_text() const
{
    // With what_ "Reading" and count_ "120", this gives "Reading (120)", and inside an archive
    // "history.zip: history.xml: Reading (120)".
    const std::string text = what_ + " (" + count_ + ")";
    return archived_.empty() ? text : archived_ + ": " + text;
}

void ConsoleHost::reading_archive(const std::string& name)
{
    archived_ = name;
}

void ConsoleHost::paint()
{
    std::string line = printable(progress_text());
    // A line wider than the terminal would wrap, and the carriage return would
    // then no longer go back to its start.
    if (console_.columns > 1 && line.size() >= static_cast<std::size_t>(console_.columns))
        line.resize(static_cast<std::size_t>(console_.columns - 1));
    // The carriage return goes back to the line's start, and the erase sequence clears what a
    // longer earlier line left to the right.
    print("\r" + line + "\x1b[K");
    line_showing_ = true;
    // Records the paint so that repaint can skip calls until the throttle is due again.
    throttle_.painted();
}

void ConsoleHost::end_progress_line()
{
    if (!line_showing_)
        return;
    // Paints once more so that the latest texts, not a throttled older state, are what stay on
    // screen.
    paint();
    print("\n");
    line_showing_ = false;
}

void ConsoleHost::report_finished(const RunSummary& summary, bool list_kept)
{
    // This warning comes before the quiet check, so it is printed even with --quiet.
    if (summary.records == 0) {
        end_progress_line();
        const std::string kept =
            list_kept ? "; the earlier list file " + in_quotes(settings_.LCDPath) + " was kept" : "";
        const std::string what = summary.left_out > 0 ? "none of the listed games is in the history file "
                                                      : "no game biography was found in the history file ";
        print("calvaro-cli: warning: " + what + in_quotes(summary.history_name) + kept + "\n");
    }
    if (flags_.quiet)
        return;
    // For example, one edit used and two unused add ", 1 edit used, 2 not used".
    if (summary.with_edits)
        count_ += ", " + std::to_string(summary.edits_used) + (summary.edits_used == 1 ? " edit" : " edits") +
                  " used, " + std::to_string(summary.edits_not_used) + " not used";
    if (summary.with_games)
        count_ += ", " + std::to_string(summary.left_out) + " left out";
    if (summary.software_biographies > 0) {
        const long long n = summary.software_biographies;
        count_ += ", " + std::to_string(n) + (n == 1 ? " software-list biography" : " software-list biographies") +
                  " passed over";
    }
    // A showing line is repainted with the added counts and ended; otherwise, as when standard
    // error is not a terminal, the whole closing line is printed once.
    if (line_showing_) {
        paint();
        print("\n");
        line_showing_ = false;
    } else {
        print(printable(progress_text()) + "\n");
    }
}

void ConsoleHost::show_error(const std::string& text)
{
    end_progress_line();
    print("calvaro-cli: " + printable_lines(text) + "\n");
}

bool ConsoleHost::answered_no(const std::string& question)
{
    if (flags_.force)
        return false;
    end_progress_line();
    // With nowhere to ask, the answer counts as no, and the message points to --force.
    if (!console_.ask) {
        print("calvaro-cli: " + in_quotes(settings_.LCDPath) +
              " already exists and there is no terminal to ask on; --force overwrites it\n");
        return true;
    }
    ask(printable_lines(question) + " [y/N] ");
    const auto answer = read_line(console_.answer_fd);
    // End of input also counts as no; the newline moves past the unanswered question.
    if (!answer) {
        ask("\n");
        return true;
    }
    const std::string word = folded(*answer);
    // Only "y" or "yes", after folded, allows overwriting; anything else, empty included,
    // declines.
    return word != "y" && word != "yes";
}

void ConsoleHost::set_progress(ProgressText which, const std::string& text)
{
    // In quiet mode the texts are never stored, so what_ and count_ stay empty.
    if (flags_.quiet)
        return;  // never shown
    (which == ProgressText::What ? what_ : count_) = text;
}

void ConsoleHost::show_progress()
{
    progress_on_ = true;
    repaint();
}

void ConsoleHost::repaint()
{
    if (!progress_on_ || flags_.quiet || !console_.err_is_terminal)
        return;
    // The last state always shows: the end of the run paints it.
    if (line_showing_ && !throttle_.due())
        return;
    paint();
}

void ConsoleHost::set_ruler(const std::string& ruler)
{
    ruler_ = ruler;
}

PromptResult ConsoleHost::prompt_for_long_text(const std::string& name, const std::string& text)
{
    end_progress_line();
    // The input has ended: nothing more can be asked, so this text stays as it
    // is and the later ones are cut.
    const PromptResult no_more_answers{false, text, true};
    if (!console_.ask)
        return no_more_answers;

    ask("Game: " + printable(name) + "\n" + "The game description or copyright is too long, please edit it below:\n" +
        margin + printable(text) + "\n" + margin + ruler_ + "\n");
    // An answer not listed asks again.
    for (;;) {
        ask("Enter: keep it; e: edit it; t: keep it and truncate the rest without asking [Enter/e/t] ");
        const auto answer = read_line(console_.answer_fd);
        if (!answer) {
            ask("\n");
            return no_more_answers;
        }
        const std::string word = folded(*answer);
        // Enter alone keeps the text unchanged and goes on asking for later texts.
        if (word.empty() || word == "k" || word == "keep")
            return PromptResult{true, text, false};
        if (word == "t" || word == "truncate")
            return PromptResult{false, text, true};
        if (word == "e" || word == "edit") {
            ask(std::string(margin) + ruler_ + "\n> ");
            auto edited = read_line(console_.answer_fd);
            if (!edited) {
                ask("\n");
                return no_more_answers;
            }
            // The edited line is returned as typed; it is not measured against the ruler here.
            return PromptResult{true, std::move(*edited), false};
        }
    }
}

}  // namespace calvaro::cli
