#include "conversion/layout/long_texts.hpp"

#include "base/text.hpp"
#include "conversion/run/host.hpp"
#include "conversion/titles/edit_store.hpp"

#include <algorithm>

namespace calvaro {

std::string ruler_text(std::int64_t limit)
{
    std::string ruler(static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)), ' ');
    for (std::size_t i = 0; i < ruler.size(); ++i)
        ruler[i] = static_cast<char>('0' + (i + 1) % 10);
    if (!ruler.empty())
        ruler.back() = '!';
    return ruler;
}

namespace {

// Fits one text; cut_to is where it is cut when the user is not asked. A cut
// text becomes a shorter view; an edited one is kept in edited and shown from
// there. True when the text was too long.
bool fit_text(std::string_view& text, std::int64_t limit, std::int64_t cut_to, LongTextPrompt& prompt,
              std::string_view first_name, std::string& edited)
{
    if (static_cast<std::int64_t>(text.size()) <= limit)
        return false;
    if (prompt.prompting && prompt.host != nullptr) {
        PromptResult answer = prompt.host->prompt_for_long_text(printable(first_name), std::string(text));
        if (answer.ok) {
            if (prompt.store != nullptr)
                prompt.store->keep(text, answer.text);
            edited = std::move(answer.text);
            text = edited;
        }
        if (answer.dont_prompt_again) {
            prompt.prompting = false;
            prompt.host->untick_prompt();
        }
        return true;
    }
    text = text.substr(0, static_cast<std::size_t>(std::max<std::int64_t>(cut_to, 0)));
    return true;
}

}  // namespace

TooLong fit_texts(BiographyView& bio, std::int64_t limit, LongTextPrompt& prompt, std::string_view first_name,
                  EditedTexts& edited, FromEdits from_edits)
{
    TooLong too_long;
    if (!from_edits.desc)
        too_long.desc = fit_text(bio.GameDesc, limit, limit - 1, prompt, first_name, edited.GameDesc);
    if (!from_edits.copyright)
        too_long.copyright = fit_text(bio.GameCopyright, limit, limit, prompt, first_name, edited.GameCopyright);
    return too_long;
}

}  // namespace calvaro
