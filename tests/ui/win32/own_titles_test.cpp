// The user's own titles in the Windows window: the games row, its Browse
// choices and its settings key, and edits made in the preview.

#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"
#include "ui/win32/text.hpp"

#include "settings/settings_store.hpp"
#include "ui/browse.hpp"

#include <commctrl.h>

using namespace calvaro;
using calvaro::test::read_file;
using calvaro::test::WindowTest;
using calvaro::test::write_file;
using calvaro::ui::GamesChoice;
using calvaro::ui::MessageAnswer;
using calvaro::win32::MessageBoxes;

namespace {

// Two records for the preview tests. With "LCD length=20", the first title "Street Fighter II':
// Champion Edition" (36 characters) fills its 20-character row as "Street Fighter II': ", so later
// checks can tell a kept edit from the cut original.
const char* const kTwoGames = "$info=sf2ce,\n$bio\nStreet Fighter II': Champion Edition (c) 1992 Capcom\n"
                              "$info=pacman,\n$bio\nPac-Man (c) 1980 Namco\n";

// A control's text in the dialog, as bytes.
std::string dialog_text(HWND dialog, int id)
{
    // Text longer than 255 characters is truncated by GetDlgItemTextW so that the terminating null
    // still fits in the buffer.
    wchar_t buffer[256];
    GetDlgItemTextW(dialog, id, buffer, 256);
    // Characters outside Windows-1252 come back as "?", so the tests compare bytes and not the
    // wide text.
    return win32::display_bytes(buffer);
}

// Gives screen coordinates, so rectangles of controls in the same window can be compared directly.
// A failed call leaves the frame all zero.
RECT frame_of(HWND control)
{
    RECT frame{};
    GetWindowRect(control, &frame);
    return frame;
}

}  // namespace

// Order is checked through the screen frames: the list path's bottom lies above the games field's
// top, which lies above the header. The games field shares its left edge with the list path.
TEST_F(WindowTest, TheGamesRowStandsBetweenTheListPathAndTheDisplayTexts)
{
    open();
    EXPECT_EQ(text_of(IDC_GAMES_PATH_LABEL), "Only the games in:");
    EXPECT_EQ(text_of(IDC_BROWSE_GAMES_BUTTON), "Browse");
    EXPECT_EQ(text_of(IDC_GAMES_PATH_EDIT), "");
    // The field is read-only, so later tests fill it through take_browsed_games_path and not by
    // typing.
    EXPECT_NE(GetWindowLongW(control(IDC_GAMES_PATH_EDIT), GWL_STYLE) & ES_READONLY, 0);
    const RECT list = frame_of(control(IDC_LIST_PATH_EDIT));
    const RECT games = frame_of(control(IDC_GAMES_PATH_EDIT));
    const RECT header = frame_of(control(IDC_HEADER_LABEL));
    EXPECT_LT(list.bottom, games.top);
    EXPECT_LT(games.bottom, header.top);
    EXPECT_EQ(games.left, list.left);
    // Inside the group, whose frame grew by the row.
    EXPECT_LT(frame_of(control(IDC_PROGRESS_PANEL)).bottom, frame_of(control(IDC_SETTINGS_GROUP)).bottom);
}

TEST_F(WindowTest, TheGamesPathIsTakenLikeTheOtherPathsAndSavedUnderItsKey)
{
    open();
    // A path the ANSI code page cannot hold is refused, naming it.
    MessageBoxes::queue_answer(MessageAnswer::Ok);
    // U+0131 has no byte in the ANSI code page. The queued Ok answers the refusal box, whose text
    // names the path in UTF-8 (C4 B1), and the field stays empty.
    EXPECT_FALSE(window_->take_browsed_games_path(L"C:\\Games\\\u0131"));
    ASSERT_EQ(MessageBoxes::shown_texts().size(), 1u);
    EXPECT_NE(MessageBoxes::shown_texts()[0].find("C:\\Games\\\xC4\xB1"), std::string::npos);
    EXPECT_EQ(window_->field_values().games_path, "");

    EXPECT_TRUE(window_->take_browsed_games_path(L"C:\\Games\\roms"));
    EXPECT_EQ(text_of(IDC_GAMES_PATH_EDIT), "C:\\Games\\roms");
    EXPECT_EQ(window_->field_values().games_path, "C:\\Games\\roms");
    // Writes the settings file, which load_settings reads back, so the games path survives a
    // close.
    EXPECT_TRUE(window_->save_before_close());
    EXPECT_EQ(load_settings(settings_file_).GamesPath, "C:\\Games\\roms");

    // "Every game" empties the field.
    window_->browse_games(GamesChoice::EveryGame);
    // EveryGame clears both the shown text and the value that would be saved.
    EXPECT_EQ(text_of(IDC_GAMES_PATH_EDIT), "");
    EXPECT_EQ(window_->field_values().games_path, "");
}

TEST_F(WindowTest, AGamesFolderKeepsStartToTheGames)
{
    // Only PACMAN.zip is in the folder, so Start writes the pacman record and drops galaga. The
    // count of 1 shows the filter ran before counting. The upper-case file name matches the key
    // "pacman".
    open_with_history("$info=pacman,\n$bio\nPac-Man (c) 1980 Namco\n$info=galaga,\n$bio\nGalaga (c) 1981 Namco\n");
    std::filesystem::create_directory(dir_.file("roms"));
    write_file(dir_.file("roms") + "\\PACMAN.zip", "");
    ASSERT_TRUE(window_->take_browsed_games_path(win32::path_text(dir_.file("roms"))));
    click(IDC_START_BUTTON);
    const std::string list = read_file(list_path_);
    EXPECT_NE(list.find("PACMAN,Pac-Man"), std::string::npos) << list;
    EXPECT_EQ(list.find("GALAGA"), std::string::npos) << list;
    EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "1 records created");
}

TEST_F(WindowTest, AnEditInThePreviewIsSavedShownAndUsedByTheNextStart)
{
    open_with_history(kTwoGames, "LCD length=20\n");
    click(IDC_PREVIEW_BUTTON);
    PreviewDialog* preview = window_->preview_dialog();
    ASSERT_NE(preview, nullptr);
    HWND dialog = preview->window();
    // Sends WM_COMMAND with BN_CLICKED straight to the dialog, as a click would, without needing
    // focus or a visible button.
    const auto text = [dialog](int id) { return dialog_text(dialog, id); };
    const auto press = [dialog](int id) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    };
    EXPECT_EQ(text(IDC_TITLE_LABEL), "Title:");
    EXPECT_EQ(text(IDC_TITLE_KEEP_BUTTON), "Keep");
    EXPECT_EQ(text(IDC_TITLE_EDIT), "Street Fighter II': Champion Edition");
    // Forget stays disabled until an edit for this title has been kept.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TITLE_FORGET_BUTTON)));
    EXPECT_EQ(preview->shown().rows[0], "Street Fighter II': ");

    SetDlgItemTextW(dialog, IDC_TITLE_EDIT, L"SF2 Champion Edition");
    press(IDC_TITLE_KEEP_BUTTON);
    const std::string edits = dir_.file("calvaro-edits.txt");
    // Each kept edit is a line holding the original title, a tab and the new title.
    EXPECT_NE(read_file(edits).find("Street Fighter II': Champion Edition\tSF2 Champion Edition\n"), std::string::npos);
    EXPECT_EQ(preview->shown().rows[0], "SF2 Champion Edition");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TITLE_FORGET_BUTTON)));
    EXPECT_EQ(text(IDC_STATUS_LABEL), "2 records. Edits: 1 used, 0 not used.");

    // Enter in the copyright field keeps it; the preview stays open.
    HWND list = GetDlgItem(dialog, IDC_RECORD_LIST);
    // Selecting row 1 (pacman) loads that record's texts into the edit fields.
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetDlgItemTextW(dialog, IDC_COPYRIGHT_EDIT, L"Namco 1980");
    SetFocus(GetDlgItem(dialog, IDC_COPYRIGHT_EDIT));
    MSG enter{GetDlgItem(dialog, IDC_COPYRIGHT_EDIT), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    IsDialogMessageW(dialog, &enter);
    EXPECT_NE(read_file(edits).find("Namco 1980"), std::string::npos) << read_file(edits);
    // "Namco 1980" is 10 characters, padded with 10 blanks to the 20-character row.
    EXPECT_EQ(preview->shown().rows[1], "Namco 1980          ");

    click(IDC_START_BUTTON);
    const std::string written = read_file(list_path_);
    // The written key is upper-cased ("SF2CE") and carries the kept title in place of the
    // original.
    EXPECT_NE(written.find("SF2CE,SF2 Champion Edition"), std::string::npos) << written;
    EXPECT_NE(written.find("Namco 1980"), std::string::npos) << written;

    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Forget removes the edit's line from the file and restores both the original title and its
    // cut row.
    press(IDC_TITLE_FORGET_BUTTON);
    EXPECT_EQ(text(IDC_TITLE_EDIT), "Street Fighter II': Champion Edition");
    EXPECT_EQ(read_file(edits).find("SF2 Champion Edition"), std::string::npos);
    EXPECT_EQ(preview->shown().rows[0], "Street Fighter II': ");
}

// What the user types in an edit row stays while the display is drawn again
// for the same record (a new size, the other text kept); picking another
// record shows that record's texts.
TEST_F(WindowTest, TypingStaysWhileTheSameRecordIsDrawnAgain)
{
    open_with_history(kTwoGames, "LCD length=20\n");
    click(IDC_PREVIEW_BUTTON);
    PreviewDialog* preview = window_->preview_dialog();
    ASSERT_NE(preview, nullptr);
    HWND dialog = preview->window();
    const auto text = [dialog](int id) { return dialog_text(dialog, id); };
    SetDlgItemTextW(dialog, IDC_TITLE_EDIT, L"SF2 CE");  // not kept yet
    // Redraws the same record at a new size. The unkept "SF2 CE" must survive the redraw.
    preview->set_geometry(RowMode::Four, 16, true);
    EXPECT_EQ(text(IDC_TITLE_EDIT), "SF2 CE");
    SetDlgItemTextW(dialog, IDC_COPYRIGHT_EDIT, L"Capcom 1992");
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_COPYRIGHT_KEEP_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_COPYRIGHT_KEEP_BUTTON)));
    EXPECT_EQ(text(IDC_COPYRIGHT_EDIT), "Capcom 1992");
    EXPECT_EQ(text(IDC_TITLE_EDIT), "SF2 CE");

    HWND list = GetDlgItem(dialog, IDC_RECORD_LIST);
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(text(IDC_TITLE_EDIT), "Pac-Man");
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(text(IDC_TITLE_EDIT), "Street Fighter II': Champion Edition");
    EXPECT_EQ(text(IDC_COPYRIGHT_EDIT), "Capcom 1992");
}

TEST_F(WindowTest, APromptAnswerShowsInTheOpenPreview)
{
    open_with_history(test::kLongGame, "LCD length=20\nPrompt=1\n");
    click(IDC_PREVIEW_BUTTON);
    PreviewDialog* preview = window_->preview_dialog();
    ASSERT_NE(preview, nullptr);
    // Registered before Start, because the prompt opens as a modal dialog during the run and only
    // this callback can answer it.
    test::when_dialog_opens(test::kPromptCaption, [](HWND prompt) {
        SetDlgItemTextW(prompt, IDC_LONG_TEXT_EDIT, L"Long Game");
        SendMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    });
    click(IDC_START_BUTTON);
    EXPECT_TRUE(test::dialog_was_acted_on());
    wchar_t text[128];
    GetDlgItemTextW(preview->window(), IDC_TITLE_EDIT, text, 128);
    EXPECT_STREQ(text, L"Long Game");
    // The prompt's answer appears in the already open preview, padded to 20 characters, and is
    // counted as one used edit.
    EXPECT_EQ(preview->shown().rows[0], "Long Game           ");
    GetDlgItemTextW(preview->window(), IDC_STATUS_LABEL, text, 128);
    EXPECT_STREQ(text, L"1 record. Edits: 1 used, 0 not used.");
}
