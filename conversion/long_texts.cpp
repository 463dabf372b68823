#include "long_texts.hpp"

#include "host.hpp"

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

bool too_long(const std::string& text, std::int64_t limit)
{
    return static_cast<std::int64_t>(text.size()) > limit;
}

bool cut_text(std::string& text, std::int64_t limit, std::int64_t cut_to)
{
    if (!too_long(text, limit))
        return false;
    text.resize(static_cast<std::size_t>(std::max<std::int64_t>(cut_to, 0)));
    return true;
}

// Fits one text; cut_to is where it is cut when the user is not asked.
void fit_text(Host& host, std::string_view first_name, std::string& text, std::int64_t limit, std::int64_t cut_to)
{
    if (!too_long(text, limit))
        return;
    if (host.prompt()) {
        PromptResult answer = host.prompt_for_long_text(std::string(first_name), text);
        if (answer.ok)
            text = std::move(answer.text);
        if (answer.dont_prompt_again)
            host.untick_prompt();
        return;
    }
    cut_text(text, limit, cut_to);
}

}  // namespace

bool cut_description(std::string& GameDesc, std::int64_t limit)
{
    return cut_text(GameDesc, limit, limit - 1);
}

bool cut_copyright(std::string& GameCopyright, std::int64_t limit)
{
    return cut_text(GameCopyright, limit, limit);
}

void fit_texts(Host& host, std::string_view first_name, std::string& GameDesc, std::string& GameCopyright,
               std::int64_t limit)
{
    fit_text(host, first_name, GameDesc, limit, limit - 1);
    fit_text(host, first_name, GameCopyright, limit, limit);
}

}  // namespace calvaro
