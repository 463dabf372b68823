// The dot-matrix display of the preview, drawn with GDI into a bitmap first,
// so that it does not flicker while it follows the main window's fields. It
// shows the rows (and marks) or the message of its own copy of the display,
// which it keeps in its window's user data from its creation to its end.

#include "lcd_panel.hpp"

#include "ui/lcd_font.hpp"
#include "ui/lcd_panel.hpp"

#include "text.hpp"

#include <algorithm>
#include <new>

namespace calvaro::win32 {

namespace {

constexpr wchar_t kLcdPanelClass[] = L"CalvaroLcdPanel";
// lparam: the display to copy.
constexpr UINT kShowDisplay = WM_USER + 1;

ui::PreviewDisplay* display_of(HWND panel)
{
    return reinterpret_cast<ui::PreviewDisplay*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
}

COLORREF colour(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void fill(HDC dc, const ui::LcdRect& r, HBRUSH brush)
{
    const RECT area{r.x, r.y, r.x + r.width, r.y + r.height};
    FillRect(dc, &area, brush);
}

void paint(HWND hwnd, HDC dc, const RECT& area)
{
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const ui::PreviewDisplay* shown = display_of(hwnd);
    if (shown == nullptr || (shown->rows.empty() && shown->message.empty()))
        return;  // nothing handed to it yet
    const int columns = shown->rows.empty() ? 16 : static_cast<int>(shown->rows.front().size());
    const int rows = shown->rows.empty() ? 2 : static_cast<int>(shown->rows.size());
    const ui::LcdLayout lcd(area.right, area.bottom, columns, rows);
    const ui::LcdRect panel = lcd.panel();
    HBRUSH panel_brush = CreateSolidBrush(colour(ui::kLcdPanelColour));
    HGDIOBJ old_brush = SelectObject(dc, panel_brush);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int round = 2 * lcd.corner_radius();
    RoundRect(dc, panel.x, panel.y, panel.x + panel.width + 1, panel.y + panel.height + 1, round, round);
    if (!shown->message.empty()) {
        RECT text{panel.x, panel.y, panel.x + panel.width, panel.y + panel.height};
        SetTextColor(dc, colour(ui::kLcdLitColour));
        SetBkMode(dc, TRANSPARENT);
        const std::wstring message = display_text(shown->message);
        HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0)));
        DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old_font);
    } else {
        HBRUSH lit = CreateSolidBrush(colour(ui::kLcdLitColour));
        HBRUSH unlit = CreateSolidBrush(colour(ui::kLcdUnlitColour));
        HBRUSH mark = CreateSolidBrush(colour(ui::kLcdMarkColour));
        for (int row = 0; row < rows; ++row) {
            const std::string& text = shown->rows[static_cast<std::size_t>(row)];
            for (int column = 0; column < static_cast<int>(text.size()); ++column) {
                const auto glyph = ui::lcd_glyph(static_cast<unsigned char>(text[static_cast<std::size_t>(column)]));
                for (int dot_row = 0; dot_row < ui::kLcdGlyphHeight; ++dot_row)
                    for (int dot = 0; dot < ui::kLcdGlyphWidth; ++dot) {
                        const bool on = glyph ? ui::lcd_dot_lit(*glyph, dot_row, dot) : true;
                        fill(dc, lcd.dot(row, column, dot_row, dot), on ? lit : unlit);
                    }
            }
            if (static_cast<std::size_t>(row) < shown->marked.size() && shown->marked[static_cast<std::size_t>(row)]) {
                int p[6];
                lcd.mark(row, p);
                const POINT corners[3] = {{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}};
                SelectObject(dc, mark);
                Polygon(dc, corners, 3);
            }
        }
        SelectObject(dc, panel_brush);
        DeleteObject(lit);
        DeleteObject(unlit);
        DeleteObject(mark);
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(panel_brush);
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE:
        // Nothing is shown until the preview hands the panel a display.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new (std::nothrow) ui::PreviewDisplay));
        if (display_of(hwnd) == nullptr)
            return FALSE;  // no memory: the panel, and so the preview, is not created
        break;
    case WM_NCDESTROY:
        delete display_of(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    case kShowDisplay: {
        // A copy can fail for want of memory; the panel then keeps what it showed.
        try {
            *display_of(hwnd) = *reinterpret_cast<const ui::PreviewDisplay*>(lparam);
        } catch (...) {
            return FALSE;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_ERASEBKGND: return 1;  // painted whole, from the bitmap
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT area;
        GetClientRect(hwnd, &area);
        HDC buffer = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1));
        HGDIOBJ old = SelectObject(buffer, bitmap);
        paint(hwnd, buffer, area);
        BitBlt(dc, 0, 0, area.right, area.bottom, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

void register_lcd_panel(HINSTANCE instance)
{
    static const ATOM registered = [instance] {
        WNDCLASSEXW panel{};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = panel_proc;
        panel.hInstance = instance;
        panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        panel.lpszClassName = kLcdPanelClass;
        // A class that cannot be registered leaves the preview's creation to fail, and say so.
        return RegisterClassExW(&panel);
    }();
    static_cast<void>(registered);
}

void show_on_lcd_panel(HWND panel, const ui::PreviewDisplay& display)
{
    SendMessageW(panel, kShowDisplay, 0, reinterpret_cast<LPARAM>(&display));
}

}  // namespace calvaro::win32
