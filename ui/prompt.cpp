/*
 * Builds the long-text prompt's request, putting "Game: " before the name.
 */
#include "prompt.hpp"

namespace calvaro::ui {

PromptRequest prompt_request(const std::string& name, const std::string& text, const std::string& ruler)
{
    return {"Game: " + name, text, ruler};
}

}  // namespace calvaro::ui
