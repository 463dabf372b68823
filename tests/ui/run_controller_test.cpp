// START as the window logic runs it: the guard against a second run, the
// overwrite answer, the progress the window is shown, the prompt, and what is
// shown when a run ends.

#include "fake_front_end.hpp"
#include "run_fixture.hpp"
#include "ui/messages.hpp"
#include "ui/run_controller.hpp"

#include "base/files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace calvaro;
using calvaro::test::FakeFrontEnd;
using calvaro::ui::MessageAnswer;
using calvaro::ui::RunController;

namespace {

const std::string kOneGame = "$info=moonrace,moonracj,\n$bio\nMoon Racer (c) 1981 Example Corp.\n$end\n";

class RunControllerTest : public test::RunTest {
protected:
    FakeFrontEnd window_;
};

}  // namespace

TEST_F(RunControllerTest, ARunShowsItsProgressAndItsLastTexts)
{
    test::write_file(settings_.HistPath, kOneGame + kOneGame);
    RunController runs(window_);
    EXPECT_TRUE(runs.start(settings_));
    EXPECT_FALSE(runs.running());
    ASSERT_GE(window_.events_.size(), 2u);
    EXPECT_EQ(window_.events_.front(), "progress: Processing | 0 records created");
    EXPECT_EQ(window_.events_.back(), "progress: Processing finished! | 2 records created");
    EXPECT_NE(test::read_file(settings_.LCDPath).find("MOONRACE,Moon Racer"), std::string::npos);
}

TEST_F(RunControllerTest, ProgressIsPacedButTheLastStateShows)
{
    std::string history;
    for (int i = 0; i < 2000; ++i)
        history += "$info=game" + std::to_string(i) + ",\n$bio\nGame (c) 1990 X.\n";
    test::write_file(settings_.HistPath, history);
    // An interval no run reaches: only the first and the last state are painted.
    RunController runs(window_, std::chrono::hours(1));
    runs.start(settings_);
    EXPECT_EQ(window_.events_, (std::vector<std::string>{"progress: Processing | 0 records created",
                                                         "progress: Processing finished! | 2000 records created"}));
}

// The front end keeps the program answering at the paints' pace, and once
// more when the run ends, so that input that came after the last paint is
// dropped too; always while the run is under way, never after it.
TEST_F(RunControllerTest, TheFrontEndIsKeptAliveAtThePaintsPaceAndAtTheEnd)
{
    std::string history;
    for (int i = 0; i < 50; ++i)
        history += "$info=game" + std::to_string(i) + ",\n$bio\nGame (c) 1990 X.\n";
    test::write_file(settings_.HistPath, history);
    struct Case {
        std::chrono::milliseconds interval;
        int calls;
    };
    // Each entry gives two paints (its names, then its count), and the end one
    // more call; an interval no run reaches leaves only the last call.
    for (const Case c : {Case{std::chrono::milliseconds(0), 101}, Case{std::chrono::hours(1), 1}}) {
        FakeFrontEnd window;
        RunController runs(window, c.interval);
        bool always_running = true;
        std::size_t events_at_last = 0;
        window.while_keeping_alive_ = [&] {
            always_running = always_running && runs.running();
            events_at_last = window.events_.size();
        };
        runs.start(settings_);
        EXPECT_TRUE(always_running);
        EXPECT_EQ(window.keep_alives_, c.calls);
        // The last call comes after every entry, before the last texts show.
        EXPECT_EQ(events_at_last + 1, window.events_.size());
        EXPECT_EQ(window.events_.back(), "progress: Processing finished! | 50 records created");
    }
}

TEST_F(RunControllerTest, OnlyYesOverwrites)
{
    struct Case {
        MessageAnswer answer;
        bool overwritten;
    };
    for (const Case c :
         {Case{MessageAnswer::Yes, true}, Case{MessageAnswer::No, false}, Case{MessageAnswer::Closed, false}}) {
        test::write_file(settings_.HistPath, kOneGame);
        test::write_file(settings_.LCDPath, "earlier");
        window_.events_.clear();
        window_.answers_ = {c.answer};
        RunController runs(window_);
        runs.start(settings_);
        EXPECT_EQ(window_.events_.front(),
                  "question (default Yes): The file \"list.lcd\" already exists, is it OK to overwrite it?");
        EXPECT_EQ(test::read_file(settings_.LCDPath) != "earlier", c.overwritten);
        // Without an overwrite the progress texts are not touched.
        EXPECT_TRUE(c.overwritten || window_.events_.size() == 1u);
    }
}

TEST_F(RunControllerTest, ASecondStartDuringARunDoesNothing)
{
    test::write_file(settings_.HistPath, "$info=long,\n$bio\n" + std::string(30, 'x') + " (c) 1990 X.\n");
    settings_.Prompt = true;
    RunController runs(window_);
    bool second = true;
    window_.while_prompting_ = [&] {
        EXPECT_TRUE(runs.running());
        second = runs.start(settings_);
    };
    EXPECT_TRUE(runs.start(settings_));
    EXPECT_FALSE(second);
    // One run: one prompt, and its end.
    EXPECT_EQ(std::count_if(window_.events_.begin(), window_.events_.end(),
                            [](const std::string& e) { return e.rfind("prompt: ", 0) == 0; }),
              1);
    EXPECT_EQ(window_.events_.back(), "progress: Processing finished! | 1 records created");
}

TEST_F(RunControllerTest, ThePromptShowsTheGameAndTheRulerAndCanBeSwitchedOff)
{
    test::write_file(settings_.HistPath, "$info=long,\n$bio\n" + std::string(30, 'd') + " (c) " + std::string(30, 'c') +
                                             ".\n" + "$info=next,\n$bio\n" + std::string(30, 'n') + " (c) 1990 X.\n");
    settings_.Prompt = true;
    settings_.LCDLength = 10;
    window_.prompt_answers_ = {PromptResult{true, "Short", true}};
    RunController runs(window_);
    runs.start(settings_);
    const std::vector<std::string> expected{
        "progress: Processing | 0 records created",
        "prompt: Game: LONG|" + std::string(30, 'd') + "|123456789!",
        "untick prompt",
        "progress: Processing finished! | 2 records created",
    };
    // The progress in between depends on the pace; the window behind the prompt
    // shows where the run stands.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < window_.events_.size(); ++i) {
        const std::string& e = window_.events_[i];
        const bool prompt = e.rfind("prompt: ", 0) == 0;
        EXPECT_TRUE(!prompt || window_.events_[i - 1] == "progress: Processing LONG | 0 records created");
        const bool between = e.rfind("progress: Processing ", 0) == 0 && e.rfind("progress: Processing |", 0) != 0 &&
                             e.rfind("progress: Processing finished!", 0) != 0;
        if (!between)
            seen.push_back(e);
    }
    EXPECT_EQ(seen, expected);
    const std::string list = test::read_file(settings_.LCDPath);
    EXPECT_NE(list.find("LONG,Short\r\n"), std::string::npos);
    EXPECT_NE(list.find("NEXT,nnnnnnnnn\r\n"), std::string::npos);  // cut: no more prompts
}

// A history that gives no entry ends with a warning, shown after the last
// progress texts; an empty file now warns too. A list file that stood before
// the run is kept, and the warning says so; where none stood, the list of no
// entry is written.
TEST_F(RunControllerTest, AHistoryThatGivesNoEntryEndsWithAWarningAndKeepsTheEarlierList)
{
    const std::string warning =
        "warning: No game biography was found in the history file \"" + settings_.HistPath + "\".";
    const std::string kept = " The earlier list file \"" + settings_.LCDPath + "\" was kept.";
    for (const std::string history : {"just some notes\nno biography\n", "", "$nes=smb,\n$bio\nSuper (c) 1985\n"}) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE("\"" + history + "\"" + (earlier ? " over an earlier list" : ""));
            test::write_file(settings_.HistPath, history);
            std::filesystem::remove(settings_.LCDPath);
            if (earlier)
                test::write_file(settings_.LCDPath, "earlier");
            window_.events_.clear();
            RunController runs(window_);
            runs.start(settings_);
            ASSERT_GE(window_.events_.size(), 2u);
            EXPECT_EQ(window_.events_.back(), warning + (earlier ? kept : ""));
            EXPECT_EQ(window_.events_[window_.events_.size() - 2],
                      "progress: Processing finished! | 0 records created");  // shown before the warning
            const std::string list = test::read_file(settings_.LCDPath);
            EXPECT_EQ(list == "earlier", earlier);
            EXPECT_EQ(list.rfind("\\c,\r\ndefault,", 0) == 0, !earlier);
        }
    }
}

TEST_F(RunControllerTest, ChecksAndFileErrors)
{
    RunController runs(window_);
    runs.start(settings_);  // no history file
    EXPECT_EQ(window_.events_, std::vector<std::string>{"error: The history.dat file does not exist!"});

    // A file error leaves the run after the texts it set last are shown.
    test::write_file(settings_.HistPath, kOneGame);
    settings_.LCDPath = dir_.file("missing-folder/list.lcd");
    window_.events_.clear();
    EXPECT_THROW(runs.start(settings_), FileError);
    EXPECT_FALSE(runs.running());
    EXPECT_TRUE(window_.events_.empty());  // the list file cannot be created: nothing was shown
}

// What the window shows of a history's names and of paths is printable: the
// progress and the prompt's game, the warning's path, and a file error, which
// the window reports through exception_report.
TEST_F(RunControllerTest, NamesAndPathsFromFilesShowPrintable)
{
    const auto holds_control = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        });
    };
    settings_.Prompt = true;
    test::write_file(settings_.HistPath,
                     "$info=moon\x1b]0;x\x07race,\n$bio\nA description far too long for the display (c) 1981 "
                     "Example Corp.\n");
    RunController runs(window_);
    runs.start(settings_);
    EXPECT_NE(std::find_if(window_.events_.begin(), window_.events_.end(),
                           [](const std::string& e) { return e.starts_with("prompt: Game: MOON?]0;X?RACE|"); }),
              window_.events_.end());
    EXPECT_NE(std::find(window_.events_.begin(), window_.events_.end(),
                        "progress: Processing MOON?]0;X?RACE | 0 records created"),
              window_.events_.end());
    for (const std::string& event : window_.events_)
        EXPECT_FALSE(holds_control(event)) << event;
#ifndef _WIN32
    // Windows allows no control character in a file name. The list the run
    // above wrote is kept.
    settings_.Prompt = false;
    settings_.HistPath = dir_.file("notes\x1b[2J\n.txt");
    test::write_file(settings_.HistPath, "just notes\n");
    window_.events_.clear();
    runs.start(settings_);
    EXPECT_EQ(window_.events_.back(), "warning: No game biography was found in the history file \"" +
                                          dir_.file("notes?[2J?.txt") + "\". The earlier list file \"" +
                                          settings_.LCDPath + "\" was kept.");

    settings_.LCDPath = dir_.file("gone\x1b]0;x\x07/list.lcd");
    try {
        runs.start(settings_);
        ADD_FAILURE() << "no file error";
    } catch (const FileError&) {
        const std::string report = ui::exception_report(std::current_exception());
        EXPECT_NE(report.find("\"" + dir_.file("gone?]0;x?/list.lcd") + "\""), std::string::npos) << report;
        EXPECT_FALSE(holds_control(report)) << report;
    }
#endif
}
