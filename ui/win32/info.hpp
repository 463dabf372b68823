#pragma once
// The program information dialog: the program's title and short usage notes.

#include "dialog.hpp"

#include <windows.h>

class InfoDialog final : private calvaro::win32::Dialog {
public:
    // Creates the dialog, shows it modally over owner and frees it when it
    // closes; throws when it cannot be opened.
    static void show_info(HWND owner, HINSTANCE instance = GetModuleHandleW(nullptr));

private:
    explicit InfoDialog(HINSTANCE instance);
    INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam) override;
};
