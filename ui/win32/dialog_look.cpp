#include "dialog_look.hpp"

namespace calvaro::win32 {

namespace {

// The dialog's DPI: the height of its font's dialog units says it.
int dpi_of(HWND dialog)
{
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    // An 8-point "MS Shell Dlg" gives 13 pixels to 8 dialog units at 96 DPI.
    return unit.bottom > 0 ? MulDiv(unit.bottom, 96, 13) : 96;
}

}  // namespace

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
    look.lfHeight = -MulDiv(pixels, dpi_of(dialog), 96);
    look.lfWeight = FW_NORMAL;
    look.lfCharSet = ANSI_CHARSET;
    look.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(look.lfFaceName, L"Courier New", LF_FACESIZE);
    return CreateFontIndirectW(&look);
}

}  // namespace calvaro::win32
