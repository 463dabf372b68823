#include "dialog.hpp"

#include "message_box.hpp"

#include "ui/messages.hpp"

#include <stdexcept>
#include <system_error>

namespace calvaro::win32 {

Dialog::Dialog(HINSTANCE instance, std::string name) : instance_(instance), name_(std::move(name))
{}

Dialog::~Dialog()
{
    destroy();
}

void Dialog::destroy()
{
    // A window that outlives its object is left to Windows' own procedure first,
    // so that its last messages find no object that is gone.
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

void Dialog::create(int template_id, HWND owner)
{
    opened_ = false;
    SetLastError(ERROR_SUCCESS);
    if (CreateDialogParamW(instance_, MAKEINTRESOURCEW(template_id), owner, dialog_proc,
                           reinterpret_cast<LPARAM>(this)) == nullptr)
        creation_failed(GetLastError());
}

INT_PTR Dialog::show_modal(int template_id, HWND owner)
{
    opened_ = false;
    SetLastError(ERROR_SUCCESS);
    const INT_PTR result =
        DialogBoxParamW(instance_, MAKEINTRESOURCEW(template_id), owner, dialog_proc, reinterpret_cast<LPARAM>(this));
    // -1 is the failure; 0 comes, with no window made, from an owner that is no window.
    if (result == -1 || !opened_)
        creation_failed(GetLastError());
    return result;
}

void Dialog::take_suggested_frame(LPARAM lparam) const
{
    const auto* suggested = reinterpret_cast<const RECT*>(lparam);
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR Dialog::answer(LRESULT result) const
{
    SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
    return TRUE;
}

void Dialog::creation_failed(DWORD error) const
{
    // Windows says nothing when a hook or the dialog itself refused the window.
    std::string reason;
    if (error != ERROR_SUCCESS) {
        reason = std::system_category().message(static_cast<int>(error));
        while (!reason.empty() &&
               (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.'))
            reason.pop_back();
        reason += " (Windows error " + std::to_string(error) + ")";
    }
    throw std::runtime_error(ui::window_cannot_open(name_, reason));
}

INT_PTR CALLBACK Dialog::dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
        auto* opening = reinterpret_cast<Dialog*>(lparam);
        opening->hwnd_ = hwnd;
        opening->opened_ = true;
    }
    // The messages before WM_INITDIALOG, and after the object let go of its
    // window, are Windows' own.
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (dialog == nullptr)
        return FALSE;
    INT_PTR handled = FALSE;
    reporting_exceptions(hwnd, [&] { handled = dialog->handle(message, wparam, lparam); });
    if (message == WM_DESTROY) {
        // Destroyed by Windows (with its owner) or by a handler: the object
        // keeps no handle that could later name another window.
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        dialog->hwnd_ = nullptr;
    }
    return handled;
}

}  // namespace calvaro::win32
