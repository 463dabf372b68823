#pragma once
// The program information dialog's text: the program's title and short usage notes.

#include <string>

namespace calvaro::ui {

// The text of the dialog's text box, lines separated by "\n". Several lines
// end in a blank: they are part of the text.
const std::string& info_text();

}  // namespace calvaro::ui
