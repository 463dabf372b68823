// How a run's end shows in the progress panel: a run that an error stopped
// says so, and a run that never started hides an earlier run's texts.

#include "fake_front_end.hpp"
#include "run_fixture.hpp"
#include "support/one_game.hpp"
#include "ui/run_controller.hpp"

#include "base/file_error.hpp"
#include "base/files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace calvaro;
using calvaro::test::FakeFrontEnd;
using calvaro::ui::MessageAnswer;
using calvaro::ui::RunController;

namespace {

class RunEndTest : public test::RunTest {};

}  // namespace

// An error that ends a run once it has started leaves the panel saying so,
// with the count the run reached, before the error is reported: a damaged
// history file, and a prompt that fails.
TEST_F(RunEndTest, AnErrorThatEndsAStartedRunLeavesThePanelSayingSo)
{
    const std::string long_game = "$info=long,\n$bio\n" + std::string(30, 'x') + " (c) 1990 X.\n";
    struct Case {
        const char* name;
        const char* history_name;
        std::string history;
        bool prompt;
        std::string last;
    };
    const Case cases[] = {
        {"a history.xml damaged after its first entry", "history.xml", test::kDamagedHistoryXml, false,
         "progress: Stopped: see the message. | "},
        {"a prompt that fails", "history.dat", "$info=short,\n$bio\nShort (c) 1990 X.\n" + long_game, true,
         "progress: Stopped: see the message. | "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.HistPath = dir_.file(c.history_name);
        settings_.Prompt = c.prompt;
        test::write_file(settings_.HistPath, c.history);
        std::filesystem::remove(settings_.LCDPath);
        FakeFrontEnd window;
        window.while_prompting_ = [] { throw std::runtime_error("The long-text prompt cannot be opened"); };
        RunController runs(window, std::chrono::hours(1));
        EXPECT_ANY_THROW(runs.start(settings_));
        EXPECT_FALSE(runs.running());
        ASSERT_FALSE(window.events_.empty());
        EXPECT_EQ(window.events_.back(), c.last);
        EXPECT_FALSE(std::filesystem::exists(settings_.LCDPath));
    }
}

// A run that never starts, after one that finished: the earlier run's texts
// go, since they would read as this run's; a refusal's message shows after
// they went. Hidden once: a second refusal has nothing to hide.
TEST_F(RunEndTest, ARunThatNeverStartsHidesTheEarlierRunsTexts)
{
    struct Case {
        const char* name;
        std::function<void(ConversionSettings&)> change;
        bool earlier_list;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"no history file",
         [&](ConversionSettings& s) { s.HistPath = dir_.file("missing.dat"); },
         false,
         {"hide progress", "error: The history.dat file does not exist!"}},
        {"too few columns",
         [](ConversionSettings& s) { s.LCDLength = 0; },
         false,
         {"hide progress", "error: The LCD is too small: 0 columns, and 2 rows need at least 1."}},
        {"declined overwrite",
         [](ConversionSettings&) {},
         true,
         {"question (default Yes): The file \"list.lcd\" already exists, is it OK to overwrite it?", "hide progress"}},
        {"the list's folder does not exist",
         [&](ConversionSettings& s) { s.LCDPath = dir_.file("missing-folder/list.lcd"); },
         false,
         {"hide progress"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(settings_.HistPath, test::kOneGameHistory);
        std::filesystem::remove(settings_.LCDPath);
        FakeFrontEnd window;
        RunController runs(window);
        runs.start(settings_);
        ASSERT_EQ(window.events_.back(), "progress: Processing finished! | 1 records created");
        window.events_.clear();
        window.answers_ = {MessageAnswer::No};
        ConversionSettings next = settings_;
        c.change(next);
        if (!c.earlier_list)
            std::filesystem::remove(settings_.LCDPath);
        try {
            runs.start(next);
        } catch (const FileError&) {
            // The window reports it; the texts went before.
        }
        EXPECT_EQ(window.events_, c.events);
        window.events_.clear();
        EXPECT_TRUE(runs.refuse("Not now."));
        EXPECT_EQ(window.events_, std::vector<std::string>{"error: Not now."});
    }
}
