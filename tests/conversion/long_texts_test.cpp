#include "conversion/long_texts.hpp"

#include "support/fake_host.hpp"

#include <gtest/gtest.h>

using namespace calvaro;
using calvaro::test::FakeHost;

TEST(Ruler, DigitsWithTheLimitMarked)
{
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
        std::string desc(c.desc_length, 'd'), copy(c.copy_length, 'c');
        fit_texts(host, "GAME", desc, copy, 20);
        EXPECT_EQ(desc.size(), c.desc_after);
        EXPECT_EQ(copy.size(), c.copy_after);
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
        std::string d = desc, k = copy;
        fit_texts(host, "GAME", d, k, 20);
        EXPECT_EQ(d, c.desc_after) << c.name;
        EXPECT_EQ(k, c.copy_after) << c.name;
        EXPECT_EQ(host.events_, c.events) << c.name;
        EXPECT_EQ(host.settings_.Prompt, c.prompt_after) << c.name;
    }
}
