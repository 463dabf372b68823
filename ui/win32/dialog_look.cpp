#include "dialog_look.hpp"

#include <commctrl.h>

namespace calvaro::win32 {

int dpi_of_window(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto get_dpi = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (get_dpi != nullptr) {
        if (const UINT dpi = get_dpi(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

ButtonPicture::~ButtonPicture()
{
    if (images_ != nullptr)
        ImageList_Destroy(images_);
}

void ButtonPicture::set(HWND button, HINSTANCE instance, int icon_id, bool above_caption)
{
    constexpr int kPictureSize = 18;
    const int size = MulDiv(kPictureSize, dpi_of_window(button), 96);
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0);
    const auto icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_id), IMAGE_ICON, size, size, 0));
    if (images == nullptr || icon == nullptr) {
        if (images != nullptr)
            ImageList_Destroy(images);
        return;  // the button keeps its caption
    }
    ImageList_AddIcon(images, icon);
    DestroyIcon(icon);
    BUTTON_IMAGELIST list{};
    list.himl = images;
    list.uAlign = above_caption ? BUTTON_IMAGELIST_ALIGN_TOP : BUTTON_IMAGELIST_ALIGN_CENTER;
    SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
    if (images_ != nullptr)
        ImageList_Destroy(images_);
    images_ = images;
}

namespace {

constexpr UINT_PTR kBoldSubclass = 1;
// The property of a text kept bold that holds the bold font it shows.
constexpr const wchar_t* kBoldFont = L"calvaro bold font";

// The subclass of a text kept bold: it shows in bold the font last given,
// and deletes the bold font it made before. A named function: a callback of
// Windows must have its calling convention, which a lambda cannot have on
// 32-bit Windows.
LRESULT CALLBACK bold_text_proc(HWND text, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_SETFONT) {
        LOGFONTW look{};
        const auto font = reinterpret_cast<HFONT>(wparam);
        GetObjectW(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof look, &look);
        look.lfWeight = FW_BOLD;
        // The new font is in place before the old one goes: the text never
        // holds a deleted font.
        HFONT made = CreateFontIndirectW(&look);
        const LRESULT result = DefSubclassProc(text, message, reinterpret_cast<WPARAM>(made), lparam);
        if (auto* old = static_cast<HFONT>(GetPropW(text, kBoldFont)))
            DeleteObject(old);
        SetPropW(text, kBoldFont, made);
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(text, bold_text_proc, kBoldSubclass);
        if (auto* old = static_cast<HFONT>(RemovePropW(text, kBoldFont)))
            DeleteObject(old);
    }
    return DefSubclassProc(text, message, wparam, lparam);
}

}  // namespace

void keep_bold(HWND text)
{
    // Set again, the subclass stays one.
    SetWindowSubclass(text, bold_text_proc, kBoldSubclass, 0);
    SendMessageW(text, WM_SETFONT, SendMessageW(GetParent(text), WM_GETFONT, 0, 0), TRUE);
}

HFONT fixed_font_for(HWND dialog, int pixels)
{
    LOGFONTW look{};
    look.lfHeight = -MulDiv(pixels, dpi_of_window(dialog), 96);
    look.lfWeight = FW_NORMAL;
    look.lfCharSet = ANSI_CHARSET;
    look.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(look.lfFaceName, L"Courier New", LF_FACESIZE);
    return CreateFontIndirectW(&look);
}

}  // namespace calvaro::win32
