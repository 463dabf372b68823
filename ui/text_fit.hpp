#pragma once
// Texts that wrap at their blanks, kept readable in a narrow window: a word
// wider than a line (a long path, say) cannot wrap, so it keeps its start and
// its end around an ellipsis and fits the line; the window shows the whole text
// in a tooltip then.

#include <functional>
#include <string>
#include <string_view>

namespace calvaro::ui {

// The ellipsis, in Windows-1252.
inline constexpr char kEllipsis = '\x85';

// The text with each word wider than width shortened in its middle to fit it,
// or the text itself when every word fits. width_of gives the width of a text
// (Windows-1252 bytes) as the window draws it. Words are parted by blanks and
// line breaks, which are kept.
std::string fit_words(std::string_view text, int width, const std::function<int(std::string_view)>& width_of);

}  // namespace calvaro::ui
