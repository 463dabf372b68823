#pragma once
// Shared pieces of the Windows window tests: a main window with a settings
// file in a fresh folder, its controls, and a way to act on a modal dialog
// once it opens.

#include "support/one_game.hpp"
#include "support/temp_dir.hpp"
#include "ui/win32/main.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

namespace calvaro::test {

// A history whose one entry's text is too long for 20 columns, and the
// caption of the prompt that offers it for editing.
inline const std::string kLongGame = "$info=longgame,\n$bio\nA Game Whose Title Is Too Long (c) 1990 X.\n";
inline const std::wstring kPromptCaption = L"Game description/copyright too long!";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main window on a settings file holding settings_text (none
    // when not given), and shows it.
    void open(const std::optional<std::string>& settings_text = std::nullopt);
    // Opens the window with the history file holding history, no list file
    // yet, and both paths in the settings file, with more settings lines after them.
    void open_with_history(const std::string& history, const std::string& more_settings = "LCD length=24\n");

    HWND control(int id) const;
    std::string text_of(int id) const;  // the control's text as bytes (Windows-1252)
    void click(int id) const;

    TempDir dir_;
    std::filesystem::path settings_file_;
    std::string history_path_;
    std::string list_path_;
    std::unique_ptr<MainWindow> window_;
};

// Calls action with the modal dialog captioned caption as soon as it is open,
// from inside its message loop; the test fails when none opens in a few seconds.
void when_dialog_opens(const std::wstring& caption, std::function<void(HWND)> action);
// Whether the action of the last when_dialog_opens ran.
bool dialog_was_acted_on();
// Takes and handles every message that waits, as the program's loop would.
void take_all_messages();

}  // namespace calvaro::test
