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

HFONT bold_font_of(HWND dialog)
{
    LOGFONTW look{};
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    GetObjectW(font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof look, &look);
    look.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&look);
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
