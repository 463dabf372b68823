#pragma once
// What the program's own windows do while a run lasts: nothing. A hold, made
// for the length of a run, drops the user's keyboard and mouse input, and
// files dropped from Explorer, to the windows it holds (the main window and
// the preview, with their controls) wherever a message loop of the program
// takes it: between entries, where the run takes its waiting messages, and in
// the loops of the dialogs that the run opens (the long-text prompt, the
// message boxes), which take their own input as usual.

#include <vector>

#include <windows.h>

namespace calvaro::win32 {

class RunHold {
public:
    // Holds these windows (a null one is passed over) until the hold ends.
    explicit RunHold(std::vector<HWND> windows);
    ~RunHold();
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

    // Whether a hold is in force over window or the window it lies in.
    static bool holds(HWND window);

private:
    static LRESULT CALLBACK take_message(int code, WPARAM wparam, LPARAM lparam);

    std::vector<HWND> windows_;
    HHOOK hook_ = nullptr;
};

// Takes and handles every message that waits, so that Windows never finds the
// program not responding while a run holds it; the hold drops the input among
// them. A WM_QUIT is put back for the program's own loop.
void take_waiting_messages();

}  // namespace calvaro::win32
