#pragma once
// The program information dialog: the program's title and short usage notes.

#include <windows.h>

class TInfoForm {
public:
    // Creates the dialog, shows it modally over owner and frees it when it closes.
    static void showInfo(HWND owner, HINSTANCE instance = GetModuleHandleW(nullptr));
};
