#pragma once
// Windows' dialog that picks a folder (the common item dialog, which Windows
// 7 has), for the games row's Browse.

#include <optional>
#include <string>

#include <windows.h>

namespace calvaro::win32 {

// Shows the dialog over owner, opening in folder (when it is not empty and
// exists) and offering name; the chosen folder's full path, or nothing when the
// user cancelled.
std::optional<std::wstring> pick_folder(HWND owner, const std::wstring& folder, const std::wstring& name);

}  // namespace calvaro::win32
