#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/text.hpp"

namespace calvaro::test {

void WindowTest::SetUp()
{
    win32::MessageBoxes::clear_for_test();
    settings_file_ = dir_.path() / "calvaro.INI";
}

void WindowTest::TearDown()
{
    window_.reset();
    EXPECT_TRUE(win32::MessageBoxes::unanswered_texts().empty())
        << "a message box had no answer: " << win32::MessageBoxes::unanswered_texts().front();
    win32::MessageBoxes::clear_for_test();
}

void WindowTest::open(const std::optional<std::string>& settings_text)
{
    if (settings_text)
        write_file(settings_file_, *settings_text);
    window_ = std::make_unique<MainWindow>(SettingsFiles{settings_file_, settings_file_});
    ShowWindow(window_->window(), SW_SHOW);
    SetForegroundWindow(window_->window());
}

void WindowTest::open_with_history(const std::string& history, const std::string& more_settings)
{
    history_path_ = dir_.file("history.dat");
    list_path_ = dir_.file("list.lcd");
    write_file(history_path_, history);
    std::filesystem::remove(list_path_);
    // No answer of an earlier case is remembered: each case prompts afresh.
    std::filesystem::remove(dir_.file("calvaro-edits.txt"));
    open("[Default]\nHistPath=" + history_path_ + "\nLCDPath=" + list_path_ + "\n" + more_settings);
}

HWND WindowTest::control(int id) const
{
    return GetDlgItem(window_->window(), id);
}

std::string WindowTest::text_of(int id) const
{
    HWND item = control(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return win32::display_bytes(text);
}

void WindowTest::click(int id) const
{
    SendMessageW(control(id), BM_CLICK, 0, 0);
}

namespace {

struct PendingAction {
    std::wstring caption;
    std::function<void(HWND)> action;
    int ticks = 0;
    bool done = false;
    UINT_PTR timer = 0;
};

PendingAction& pending()
{
    static PendingAction action;
    return action;
}

// How often the timer looks for the dialog, and for how many times.
constexpr UINT kTickMs = 20;
constexpr int kMaxTicks = 250;

struct DialogSearch {
    const std::wstring& caption;
    HWND found = nullptr;
};

// A callback of EnumThreadWindows: the Windows calling convention, which a
// lambda cannot have on 32-bit Windows.
BOOL CALLBACK stop_at_dialog(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    wchar_t class_name[16];
    if (GetClassNameW(window, class_name, 16) == 0 || std::wstring_view(class_name) != L"#32770" ||
        win32::window_text(window) != search.caption || !IsWindowVisible(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

// The visible dialog of this thread with the caption. Test programs run side
// by side on one Wine desktop, so a search of the whole desktop could find
// another program's dialog and leave this one open.
HWND this_threads_dialog(const std::wstring& caption)
{
    DialogSearch search{caption};
    EnumThreadWindows(GetCurrentThreadId(), stop_at_dialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK look_for_dialog(HWND, UINT, UINT_PTR, DWORD)
{
    PendingAction& p = pending();
    HWND dialog = this_threads_dialog(p.caption);
    if (dialog == nullptr) {
        if (++p.ticks < kMaxTicks)
            return;
        KillTimer(nullptr, p.timer);
        ADD_FAILURE() << "no dialog opened";
        return;
    }
    KillTimer(nullptr, p.timer);
    p.done = true;
    auto action = std::move(p.action);
    action(dialog);
}

}  // namespace

void when_dialog_opens(const std::wstring& caption, std::function<void(HWND)> action)
{
    PendingAction& p = pending();
    p = PendingAction{caption, std::move(action)};
    p.timer = SetTimer(nullptr, 0, kTickMs, look_for_dialog);
}

bool dialog_was_acted_on()
{
    return pending().done;
}

void take_all_messages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace calvaro::test
