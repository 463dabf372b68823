#include "long_texts.hpp"

#include "host.hpp"

#include <algorithm>

namespace calvaro {

std::string ruler_text(std::int64_t limit)
{
    // A limit of 0 or below gives an empty ruler.
    std::string ruler(static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)), ' ');
    // Example: limit 12 gives "123456789012" before the last digit is replaced, so "12345678901!".
    for (std::size_t i = 0; i < ruler.size(); ++i)
        ruler[i] = static_cast<char>('0' + (i + 1) % 10);
    if (!ruler.empty())
        ruler.back() = '!';
    return ruler;
}

namespace {

bool too_long(std::string_view text, std::int64_t limit)
{
    return static_cast<std::int64_t>(text.size()) > limit;
}

std::size_t cut_length(std::int64_t cut_to)
{
    return static_cast<std::size_t>(std::max<std::int64_t>(cut_to, 0));
}

bool cut_text(std::string& text, std::int64_t limit, std::int64_t cut_to)
{
    // Example: limit 10 with a 12-byte description and cut_to 9 leaves 9 bytes and returns true. A
    // 10-byte text is left as it is.
    if (!too_long(text, limit))
        return false;
    text.resize(cut_length(cut_to));
    return true;
}

// Fits one text; cut_to is where it is cut when the user is not asked. A cut
// text is a shorter view; an edited one is kept in edited and shown by text.
void fit_text(Host& host, std::string_view first_name, std::string_view& text, std::string& edited, std::int64_t limit,
              std::int64_t cut_to)
{
    if (!too_long(text, limit))
        return;
    // On cancel the text stays, even though it is too long. On OK the edit is taken and is not
    // tested against limit again.
    if (host.prompt()) {
        PromptResult answer = host.prompt_for_long_text(std::string(first_name), std::string(text));
        if (answer.ok) {
            edited = std::move(answer.text);
            text = edited;
        }
        if (answer.dont_prompt_again)
            host.untick_prompt();
        return;
    }
    // A negative cut_to cuts to an empty text.
    text = text.substr(0, cut_length(cut_to));
}

// The same for a text held in a string.
void fit_text(Host& host, std::string_view first_name, std::string& text, std::int64_t limit, std::int64_t cut_to)
{
    std::string_view view = text;
    std::string edited;
    fit_text(host, first_name, view, edited, limit, cut_to);
    // If the view still points into text, it was cut or left as it was, so resizing is enough.
    // Otherwise it shows edited, which is moved in.
    if (view.data() == text.data())
        text.resize(view.size());
    else
        text = std::move(edited);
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

void fit_texts(Host& host, std::string_view first_name, BiographyView& bio, std::int64_t limit, EditedTexts& edited)
{
    // The edited strings are owned by the caller, so the views stay valid after this returns.
    fit_text(host, first_name, bio.GameDesc, edited.GameDesc, limit, limit - 1);
    fit_text(host, first_name, bio.GameCopyright, edited.GameCopyright, limit, limit);
}

}  // namespace calvaro
