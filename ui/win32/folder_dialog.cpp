/*
 * Shows the shell's folder picker through COM and returns the chosen folder's file-system path, or
 * nothing when the dialog cannot be made, is cancelled or gives no path. Released and ComForThread
 * release each COM object, then COM itself, on every return, and the dialog goes before COM
 * because it was declared later.
 */
#include "folder_dialog.hpp"

#include <objbase.h>
#include <shobjidl.h>

namespace calvaro::win32 {

namespace {

// Releases a COM object when it goes out of scope.
template <typename T>
struct Released {
    T* object = nullptr;
    ~Released()
    {
        if (object != nullptr)
            object->Release();
    }
};

// COM for this thread while the dialog is open; a thread that had it already keeps it.
struct ComForThread {
    // S_FALSE, for a thread that had COM already, also succeeds and needs the CoUninitialize too;
    // a failure, such as another apartment mode, leaves the thread's COM alone.
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ~ComForThread()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

}  // namespace

std::optional<std::wstring> pick_folder(HWND owner, const std::wstring& folder, const std::wstring& name)
{
    const ComForThread com;
    Released<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog.object))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    // The dialog's default options are read first so that the added flags keep them.
    dialog.object->GetOptions(&options);
    dialog.object->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
    if (!folder.empty()) {
        Released<IShellItem> start;
        if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(&start.object))))
            dialog.object->SetFolder(start.object);
    }
    if (!name.empty())
        dialog.object->SetFileName(name.c_str());
    if (FAILED(dialog.object->Show(owner)))
        return std::nullopt;  // cancelled
    Released<IShellItem> chosen;
    if (FAILED(dialog.object->GetResult(&chosen.object)))
        return std::nullopt;
    wchar_t* path = nullptr;
    if (FAILED(chosen.object->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return std::nullopt;
    std::wstring result(path);
    CoTaskMemFree(path);
    return result;
}

}  // namespace calvaro::win32
