#pragma once
// The long-text prompt: what it shows for a too-long text.

#include "front_end.hpp"

#include <string>

namespace calvaro::ui {

// The game line ("Game: " and the entry's first name), the text to edit and
// the ruler of the run.
PromptRequest prompt_request(const std::string& name, const std::string& text, const std::string& ruler);

}  // namespace calvaro::ui
