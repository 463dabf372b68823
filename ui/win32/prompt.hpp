#pragma once
// The dialog that offers a too-long description or copyright text for
// editing, with a grey ruler under the edit field whose "!" marks the last
// column that fits. Its check box keeps its state from one showing to the next.

#include "dialog.hpp"

#include "conversion/run/host.hpp"
#include "ui/front_end.hpp"

#include <string>

#include <windows.h>

class PromptDialog final : private calvaro::win32::Dialog {
public:
    explicit PromptDialog(HINSTANCE instance = GetModuleHandleW(nullptr));
    ~PromptDialog() override;

    // Shows the dialog modally over owner, with the game line, the text and
    // the ruler. ok is true only when the user pressed OK; Cancel, Escape and
    // the close box all give false. A dialog that cannot be opened throws: it
    // was not answered, and the run does not go on as if it had been.
    calvaro::PromptResult prompt_for_long_text(HWND owner, const calvaro::ui::PromptRequest& request);

private:
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam) override;
    void init();
    // The bold game line and the fixed font of the edit and the ruler, at the
    // dialog's DPI; the ruler's first digit under the edit's first character.
    void set_look();
    // Gives the explanation the height of its wrapped lines, and moves the
    // controls below it down (and the dialog's bottom) as far as it needs.
    void make_room_for_explanation();
    void finish(bool ok);

    calvaro::ui::PromptRequest request_;
    calvaro::PromptResult result_;
    bool dont_prompt_ = false;  // "Don't prompt me again", kept between showings
    HFONT fixed_ = nullptr;
};
