#include "text_fit.hpp"

namespace calvaro::ui {

namespace {

bool parts_words(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The word's first and last letters, keep of them in all, around an ellipsis:
// two thirds from its end, where a path has its file name.
std::string shortened(std::string_view word, std::size_t keep)
{
    const std::size_t head = keep / 3, tail = keep - head;
    return std::string(word.substr(0, head)) + kEllipsis + std::string(word.substr(word.size() - tail));
}

}  // namespace

std::string fit_words(std::string_view text, int width, const std::function<int(std::string_view)>& width_of)
{
    std::string fitted;
    fitted.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (parts_words(text[at])) {
            fitted += text[at++];
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !parts_words(text[end]))
            ++end;
        const std::string_view word = text.substr(at, end - at);
        at = end;
        if (width_of(word) <= width) {
            fitted += word;
            continue;
        }
        // The most letters that fit with the ellipsis: what fits grows with
        // the letters kept, so the search halves the range each step.
        std::size_t low = 0, high = word.size() - 1;
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (width_of(shortened(word, middle)) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        fitted += shortened(word, low);
    }
    return fitted;
}

}  // namespace calvaro::ui
