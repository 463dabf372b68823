/*
 * Static controls are measured in the font they draw with. ControlDc selects the control's font
 * into the control's device context and puts the old font back when it goes. wrapped_height lets
 * DrawTextW work out the lines at a width. show_wrapped has ui::fit_words shorten the text,
 * measuring each word in pixels. It then sets the control's text and replaces the tooltip's tool
 * for the control.
 */
#include "wrapped_text.hpp"

#include "text.hpp"

#include "ui/text_fit.hpp"

#include <commctrl.h>

#include <algorithm>

namespace calvaro::win32 {

namespace {

// A device context with the control's font selected, for measuring.
class ControlDc {
public:
    explicit ControlDc(HWND control) : control_(control), dc_(GetDC(control))
    {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        // A control with no font set leaves the context's default font in place. old_font_ then
        // stays null, and nothing is selected back.
        if (dc_ != nullptr && font != nullptr)
            old_font_ = SelectObject(dc_, font);
    }
    ~ControlDc()
    {
        if (dc_ == nullptr)
            return;
        if (old_font_ != nullptr)
            SelectObject(dc_, old_font_);
        ReleaseDC(control_, dc_);
    }
    ControlDc(const ControlDc&) = delete;
    ControlDc& operator=(const ControlDc&) = delete;

    HDC dc() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_font_ = nullptr;
};

// The width of text on one line, in the font selected into measure.
int width_of(const ControlDc& measure, const std::wstring& text)
{
    SIZE size{};
    if (measure.dc() != nullptr)
        GetTextExtentPoint32W(measure.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

}  // namespace

int wrapped_height(HWND control, int width)
{
    const ControlDc measure(control);
    if (measure.dc() == nullptr)
        return 0;
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure.dc(), &metrics);
    std::wstring text = window_text(control);
    // A width of 0 or less becomes 1, so DrawTextW always has a width to break at. DT_CALCRECT
    // only extends the bottom and draws nothing.
    RECT lines{0, 0, std::max(1, width), 0};
    if (!text.empty())
        DrawTextW(measure.dc(), text.data(), static_cast<int>(text.size()), &lines,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // Empty text leaves the rectangle at zero height, so tmHeight gives the height of one line
    // instead.
    return std::max(static_cast<int>(lines.bottom - lines.top), static_cast<int>(metrics.tmHeight));
}

int text_width(HWND control)
{
    // The temporary ControlDc lives until the whole expression ends, so its font is still selected
    // while the text is measured.
    return width_of(ControlDc(control), window_text(control));
}

HWND create_tooltip(HWND owner)
{
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
}

void show_wrapped(HWND control, const std::string& text, int width, HWND tooltip)
{
    std::string fitted;
    {
        const ControlDc measure(control);
        fitted = ui::fit_words(text, width,
                               [&measure](std::string_view word) { return width_of(measure, display_text(word)); });
    }
    const std::wstring shown = display_text(fitted);
    // The text is set only when it differs, which avoids repainting the control for the same text.
    if (window_text(control) != shown)
        SetWindowTextW(control, shown.c_str());
    if (tooltip == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The old tool is always removed first, so no control is added twice. A text that fits whole
    // is left with no tip.
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (fitted == text)
        return;
    std::wstring whole = display_text(text);
    tool.lpszText = whole.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A long text wraps in the tip too, at a third of the screen.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 3);
}

}  // namespace calvaro::win32
