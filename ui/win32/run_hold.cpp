#include "run_hold.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <shellapi.h>

namespace calvaro::win32 {

namespace {

// The hold in force; a run holds the program's one window thread.
RunHold* current_hold = nullptr;

// Keyboard and mouse input, the client area's and the frame's.
bool is_input(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

RunHold::RunHold(std::vector<HWND> windows) : windows_(std::move(windows))
{
    if (current_hold != nullptr)
        throw std::logic_error("A run's hold on the windows is already in force");
    windows_.erase(std::remove(windows_.begin(), windows_.end(), nullptr), windows_.end());
    // Every message that a loop of this thread takes passes take_message first.
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, take_message, nullptr, GetCurrentThreadId());
    if (hook_ == nullptr)
        throw std::runtime_error("The windows cannot be held during the run (Windows error " +
                                 std::to_string(GetLastError()) + ")");
    current_hold = this;
}

RunHold::~RunHold()
{
    UnhookWindowsHookEx(hook_);
    current_hold = nullptr;
}

bool RunHold::holds(HWND window)
{
    if (current_hold == nullptr || window == nullptr)
        return false;
    const std::vector<HWND>& held = current_hold->windows_;
    return std::any_of(held.begin(), held.end(),
                       [window](HWND hold) { return window == hold || IsChild(hold, window); });
}

LRESULT CALLBACK RunHold::take_message(int code, WPARAM wparam, LPARAM lparam)
{
    // A message being taken off the queue, not one only looked at, becomes
    // WM_NULL, which every window ignores, when it is input to a held window.
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lparam);
        if ((is_input(message->message) || message->message == WM_DROPFILES) && holds(message->hwnd)) {
            // A drop's memory is the receiver's to free: it is freed here, as
            // the window will never see it.
            if (message->message == WM_DROPFILES)
                DragFinish(reinterpret_cast<HDROP>(message->wParam));
            message->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void take_waiting_messages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace calvaro::win32
