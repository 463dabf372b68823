#include "conversion/layout/long_texts.hpp"

#include "support/fake_host.hpp"

#include <gtest/gtest.h>

using namespace calvaro;
using calvaro::test::FakeHost;

namespace {

// Fits the two texts as a run does, with prompting through host as its
// settings say; returns what fitting left of them.
std::pair<std::string, std::string> fit(FakeHost& host, const std::string& desc, const std::string& copy,
                                        std::int64_t limit, TooLong* too_long = nullptr)
{
    BiographyView bio{desc, copy, true};
    // Prompting starts from the host's Prompt setting, and fitting may turn it off.
    LongTextPrompt prompt{&host, host.settings_.Prompt};
    EditedTexts edited;
    const TooLong found = fit_texts(bio, limit, prompt, "GAME", edited);
    if (too_long != nullptr)
        *too_long = found;
    // The prompt's own flag must end up matching the host setting, so unticking reaches both.
    EXPECT_EQ(prompt.prompting, host.settings_.Prompt);
    return {std::string(bio.GameDesc), std::string(bio.GameCopyright)};
}

}  // namespace

TEST(Ruler, DigitsWithTheLimitMarked)
{
    // Digits repeat 1 to 9 then 0, and the last place, the limit itself, shows "!": 11 gives ten
    // digits and "!".
    EXPECT_EQ(ruler_text(1), "!");
    EXPECT_EQ(ruler_text(20), "1234567890123456789!");
    EXPECT_EQ(ruler_text(40), "123456789012345678901234567890123456789!");
    EXPECT_EQ(ruler_text(11), "1234567890!");
}

TEST(LongTexts, CutWithoutPrompting)
{
    struct Case {
        std::size_t desc_length, copy_length, desc_after, copy_after;
    };
    const Case cases[] = {
        {21, 21, 19, 20},  // the description loses one more than the copyright text
        {20, 20, 20, 20},  // exactly the limit is not too long
        {50, 3, 19, 3},
    };
    for (const auto& c : cases) {
        FakeHost host;
        TooLong too_long;
        const auto [desc, copy] =
            fit(host, std::string(c.desc_length, 'd'), std::string(c.copy_length, 'c'), 20, &too_long);
        EXPECT_EQ(desc.size(), c.desc_after);
        EXPECT_EQ(copy.size(), c.copy_after);
        EXPECT_EQ(too_long.desc, c.desc_length > 20);
        EXPECT_EQ(too_long.copyright, c.copy_length > 20);
        EXPECT_TRUE(host.events_.empty());
    }
}

TEST(LongTexts, PromptAnswers)
{
    const std::string desc(25, 'd'), copy(25, 'c');
    struct Case {
        const char* name;
        std::vector<PromptResult> answers;
        std::string desc_after, copy_after;
        std::vector<std::string> events;
        bool prompt_after;
    };
    const Case cases[] = {
        {"ok takes the edit, even a long one",
         {{true, "edited", false}, {true, std::string(30, 'e'), false}},
         "edited",
         std::string(30, 'e'),
         {"prompt: GAME|" + desc, "prompt: GAME|" + copy},
         true},
        {"cancel keeps the text uncut",
         {{false, "ignored", false}, {false, "ignored", false}},
         desc,
         copy,
         {"prompt: GAME|" + desc, "prompt: GAME|" + copy},
         true},
        {"don't prompt again: the copyright text is then cut without asking",
         {{false, "ignored", true}},
         desc,
         std::string(20, 'c'),
         {"prompt: GAME|" + desc, "untick prompt"},
         false},
        {"ok and don't prompt again",
         {{true, "short", true}},
         "short",
         std::string(20, 'c'),
         {"prompt: GAME|" + desc, "untick prompt"},
         false},
    };
    for (const auto& c : cases) {
        FakeHost host;
        host.settings_.Prompt = true;
        host.prompt_answers_.assign(c.answers.begin(), c.answers.end());
        const auto [d, k] = fit(host, desc, copy, 20);
        EXPECT_EQ(d, c.desc_after) << c.name;
        EXPECT_EQ(k, c.copy_after) << c.name;
        EXPECT_EQ(host.events_, c.events) << c.name;
        EXPECT_EQ(host.settings_.Prompt, c.prompt_after) << c.name;
    }
}
