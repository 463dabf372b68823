#pragma once
// The dialog that offers a too-long description or copyright text for
// editing, with a grey ruler under the edit field whose "!" marks the last
// column that fits. Its check box keeps its state from one showing to the next.

#include "conversion/run/host.hpp"
#include "ui/front_end.hpp"

#include <string>

#include <windows.h>

class TPromptForm {
public:
    explicit TPromptForm(HINSTANCE instance = GetModuleHandleW(nullptr));

    // Shows the dialog modally over owner, with the game line, the text and
    // the ruler. ok is true only when the user pressed OK; Cancel, Escape and
    // the close box all give false.
    calvaro::PromptResult PromptForLongText(HWND owner, const calvaro::ui::PromptRequest& request);

private:
    static INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam);
    void init();
    void finish(bool ok);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    calvaro::ui::PromptRequest request_;
    calvaro::PromptResult result_;
    bool dont_prompt_ = false;  // "Don't prompt me again", kept between showings
    HFONT bold_ = nullptr;
    HFONT fixed_ = nullptr;
};
