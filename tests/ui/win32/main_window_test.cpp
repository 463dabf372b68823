// The Windows main window: a run from START, the overwrite question, closing
// with the settings saved, the keyboard, the column field and refused paths.

#include "window_fixture.hpp"

#include "tests/cli/process.hpp"
#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"
#include "ui/win32/text.hpp"

#include "base/version.hpp"
#include "settings/settings_store.hpp"

#include <commctrl.h>

using namespace calvaro;
using calvaro::test::kOneGameHistory;
using calvaro::test::kOneGameList;
using calvaro::test::read_file;
using calvaro::test::WindowTest;
using calvaro::test::write_file;
using calvaro::ui::MessageAnswer;
using calvaro::win32::MessageBoxes;

TEST_F(WindowTest, StartWritesTheListThatCalvaroCliWrites)
{
    open_with_history(kOneGameHistory);
    EXPECT_FALSE(IsWindowVisible(control(IDC_PROGRESS_LABEL)));
    click(IDC_START_BUTTON);
    EXPECT_EQ(read_file(list_path_), kOneGameList);
    // The command-line tool is run on the same settings file and history but writes to its own
    // file, so the window's list and the tool's list can be compared byte for byte.
    const auto cli =
        test::run_cli({"--settings", settings_file_.string(), "--force", history_path_, dir_.file("cli.lcd")});
    // On failure the tool's error output is printed beside the status.
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(read_file(dir_.file("cli.lcd")), read_file(list_path_));
    // The progress labels were hidden before the first run and show once it ends; no message box
    // was needed.
    EXPECT_TRUE(IsWindowVisible(control(IDC_PROGRESS_LABEL)));
    EXPECT_EQ(text_of(IDC_PROGRESS_LABEL), "Progress:");
    EXPECT_EQ(text_of(IDC_PROGRESS_WHAT_LABEL), "Processing finished!");
    EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "1 records created");
    EXPECT_TRUE(MessageBoxes::shown_texts().empty());
}

TEST_F(WindowTest, OnlyYesOverwrites)
{
    struct Case {
        MessageAnswer answer;
        bool overwritten;
    };
    for (const Case c :
         {Case{MessageAnswer::Yes, true}, Case{MessageAnswer::No, false}, Case{MessageAnswer::Closed, false}}) {
        // Each case reopens the window and then puts a list file in the way, so that START must
        // ask before it writes.
        open_with_history(kOneGameHistory);
        write_file(list_path_, "earlier");
        // The shown texts are cleared, so each case's question is counted on its own.
        MessageBoxes::clear_for_test();
        MessageBoxes::queue_answer(c.answer);
        click(IDC_START_BUTTON);
        EXPECT_EQ(MessageBoxes::shown_texts(),
                  std::vector<std::string>{"The file \"list.lcd\" already exists, is it OK to overwrite it?"});
        // Only Yes leaves the one-game list; No and a closed box leave the word "earlier" in the
        // file.
        EXPECT_EQ(read_file(list_path_) == kOneGameList, c.overwritten);
        // The progress labels show only when the run went ahead; a declined overwrite leaves them
        // hidden.
        EXPECT_EQ(IsWindowVisible(control(IDC_PROGRESS_LABEL)) != FALSE, c.overwritten);
    }
}

TEST_F(WindowTest, AHistoryFileThatGivesNoEntryIsWarnedAbout)
{
    open_with_history("These are my notes, not a history file.\n");
    // The warning box waits for an answer, so Ok is queued before START.
    MessageBoxes::queue_answer(MessageAnswer::Ok);
    click(IDC_START_BUTTON);
    EXPECT_EQ(MessageBoxes::shown_texts(),
              std::vector<std::string>{"No game biography was found in the history file \"" + history_path_ + "\"."});
}

// A failed download (an empty file) over an earlier list: the list is kept, and
// the warning says so.
TEST_F(WindowTest, AHistoryThatGivesNoEntryKeepsTheEarlierList)
{
    open_with_history("");
    write_file(list_path_, "earlier list\r\n");
    // Answers are taken in the order the boxes open: Yes for the overwrite question, then Ok for
    // the warning.
    MessageBoxes::queue_answer(MessageAnswer::Yes);  // overwrite
    MessageBoxes::queue_answer(MessageAnswer::Ok);
    click(IDC_START_BUTTON);
    EXPECT_EQ(MessageBoxes::shown_texts(),
              (std::vector<std::string>{"The file \"list.lcd\" already exists, is it OK to overwrite it?",
                                        "No game biography was found in the history file \"" + history_path_ +
                                            "\". The earlier list file \"" + list_path_ + "\" was kept."}));
    // Although Yes was given, a history with no entry leaves the earlier list untouched.
    EXPECT_EQ(read_file(list_path_), "earlier list\r\n");
}

TEST_F(WindowTest, ClosingSavesTheSettings)
{
    open_with_history(kOneGameHistory);
    SetWindowTextW(control(IDC_HEADER_EDIT), L"Caf\u00E9");
    SetWindowTextW(control(IDC_COLUMNS_SPIN), L"33");
    // WM_CLOSE saves the fields and destroys the window.
    SendMessageW(window_->window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_->window()));
    const ConversionSettings saved = load_settings(settings_file_);
    // The typed é is stored as the single byte 0xE9, not as two UTF-8 bytes.
    EXPECT_EQ(saved.Header, "Caf\xE9");
    EXPECT_EQ(saved.LCDLength, 33);
    EXPECT_EQ(saved.HistPath, history_path_);
}

TEST_F(WindowTest, AFailedSaveAsksWhetherToCloseWithoutSaving)
{
    // A folder where a file stands: the settings file cannot be written.
    write_file(dir_.file("blocker"), "");
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        // One of the settings paths lies under a plain file, so no folder can be made for it and
        // the save fails.
        window_ = std::make_unique<MainWindow>(SettingsFiles{settings_file_, dir_.path() / "blocker" / "c.INI"});
        MessageBoxes::clear_for_test();
        // The report is answered with Ok, and the close question then takes this case's answer.
        MessageBoxes::queue_answer(MessageAnswer::Ok);  // the report
        MessageBoxes::queue_answer(answer);
        SendMessageW(window_->window(), WM_CLOSE, 0, 0);
        const auto shown = MessageBoxes::shown_texts();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[0].find("Unable to write to"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], "Close without saving the settings?");
        // No keeps the window open; Yes closes it without saving.
        EXPECT_EQ(IsWindow(window_->window()) != FALSE, answer == MessageAnswer::No);
    }
}

TEST_F(WindowTest, TabOrderDefaultButtonAndEscape)
{
    open();
    const int order[] = {IDC_HISTORY_PATH_EDIT,  IDC_BROWSE_HISTORY_BUTTON, IDC_LIST_PATH_EDIT,
                         IDC_BROWSE_LIST_BUTTON, IDC_GAMES_PATH_EDIT,       IDC_BROWSE_GAMES_BUTTON,
                         IDC_HEADER_EDIT,        IDC_FOOTER_EDIT,           IDC_PRE_INFO_EDIT,
                         IDC_POST_INFO_EDIT,     IDC_DELIMITER_EDIT,        IDC_COLUMNS_SPIN,
                         IDC_ROWS_COMBO,         IDC_CENTER_CHECK,          IDC_PROMPT_LONG_TEXT_CHECK,
                         IDC_START_BUTTON,       IDC_ABOUT_BUTTON,          IDC_PREVIEW_BUTTON};
    // The walk starts at the first control, and each GetNextDlgTabItem step must reach the next id
    // in the list.
    HWND at = control(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        at = GetNextDlgTabItem(window_->window(), at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), order[i]) << i;
    }
    // The default button is START, so Enter in a field starts a run.
    EXPECT_EQ(LOWORD(SendMessageW(window_->window(), DM_GETDEFID, 0, 0)), IDC_START_BUTTON);
    wchar_t caption[64];
    GetWindowTextW(window_->window(), caption, 64);
    EXPECT_STREQ(caption, L"Calvaro - ver " CALVARO_VERSION);

    // Escape closes nothing.
    SetFocus(control(IDC_HEADER_EDIT));
    // The key is passed through IsDialogMessageW, as the message loop would pass it, and must not
    // close the window.
    MSG escape{control(IDC_HEADER_EDIT), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    IsDialogMessageW(window_->window(), &escape);
    EXPECT_TRUE(IsWindow(window_->window()));
}

TEST_F(WindowTest, EnterInAFieldStartsWithTheColumnsAsTyped)
{
    open_with_history(kOneGameHistory, "Center=1\n");
    SetFocus(control(IDC_COLUMNS_SPIN));
    // The text is typed but focus never leaves the field, so the run must read the columns from
    // the text as it stands.
    SetWindowTextW(control(IDC_COLUMNS_SPIN), L"95");
    MSG enter{control(IDC_COLUMNS_SPIN), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    IsDialogMessageW(window_->window(), &enter);
    const std::string list = read_file(list_path_);
    // With centring on, "Moon Racer" (10 characters) in 95 columns leaves 85 blanks, and 42 of
    // them go before the name.
    EXPECT_NE(list.find("MOONRACE," + std::string(42, ' ') + "Moon Racer,"), std::string::npos) << list;
    EXPECT_EQ(text_of(IDC_COLUMNS_SPIN), "95");
}

TEST_F(WindowTest, TheColumnField)
{
    open();
    HWND field = control(IDC_COLUMNS_SPIN);
    SetFocus(field);
    SetWindowTextW(field, L"20");
    // The up arrow key steps 20 to 21.
    SendMessageW(field, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(text_of(IDC_COLUMNS_SPIN), "21");
    // The caret goes after the two digits: 'x' is refused as no digit, and '5' is appended, which
    // gives 215.
    SendMessageW(field, EM_SETSEL, 2, 2);
    SendMessageW(field, WM_CHAR, L'x', 0);  // refused
    SendMessageW(field, WM_CHAR, L'5', 0);
    EXPECT_EQ(text_of(IDC_COLUMNS_SPIN), "215");
    // The arrows step it too, within the range.
    NMUPDOWN down{{control(IDC_COLUMNS_ARROWS), IDC_COLUMNS_ARROWS, UDN_DELTAPOS}, 500, -1};
    // The notification carries position 500 and step -1, and the field ends at 80, inside the
    // arrows' range rather than at 499 or 214.
    SendMessageW(window_->window(), WM_NOTIFY, IDC_COLUMNS_ARROWS, reinterpret_cast<LPARAM>(&down));
    EXPECT_EQ(text_of(IDC_COLUMNS_SPIN), "80");
    // Leaving for another control brings a number into the range.
    SetWindowTextW(field, L"0");
    SetFocus(control(IDC_HEADER_EDIT));
    // Losing focus raises 0 to 1, the lowest column count the field keeps.
    EXPECT_EQ(text_of(IDC_COLUMNS_SPIN), "1");
}

TEST_F(WindowTest, APathOutsideTheAnsiCodePageIsRefused)
{
    open_with_history(kOneGameHistory);
    MessageBoxes::queue_answer(MessageAnswer::Ok);
    // The dotless i has no character in the ANSI code page, so the browsed path is refused and the
    // field is left as it was.
    EXPECT_FALSE(window_->take_browsed_path(TextField::HistPath, L"C:\\Games\\\u0131.dat"));
    ASSERT_EQ(MessageBoxes::shown_texts().size(), 1u);
    // The report shows the path in UTF-8, where the dotless i is the bytes C4 B1.
    EXPECT_NE(MessageBoxes::shown_texts()[0].find("C:\\Games\\\xC4\xB1.dat"), std::string::npos);
    EXPECT_EQ(window_->field_values().text(TextField::HistPath), history_path_);
    // A path that fits the code page is taken as typed.
    EXPECT_TRUE(window_->take_browsed_path(TextField::LCDPath, L"C:\\Games\\out.lcd"));
    EXPECT_EQ(window_->field_values().text(TextField::LCDPath), "C:\\Games\\out.lcd");
}

TEST_F(WindowTest, ThePreviewListsSearchesAndFollowsTheGeometry)
{
    open_with_history("$info=moonrace,moonracj,\n$bio\nMoon Racer (c) 1981 Example Corp.\n"
                      "$info=zeta,\n$bio\nZeta Blaster\n",
                      "LCD length=16\n");
    click(IDC_PREVIEW_BUTTON);
    PreviewDialog* preview = window_->preview_dialog();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(IsWindowVisible(preview->window()));
    HWND list = GetDlgItem(preview->window(), IDC_RECORD_LIST);
    EXPECT_EQ(ListView_GetItemCount(list), 2);
    // At 16 columns, "Moon Racer" is padded with 6 blanks and the second row is cut to fit.
    EXPECT_EQ(preview->shown().rows, (std::vector<std::string>{"Moon Racer      ", "(c) 1981 Example"}));
    EXPECT_EQ(preview->shown().marked, (std::vector<bool>{false, true}));

    // The rows follow the main window's fields as they change.
    SetWindowTextW(control(IDC_COLUMNS_SPIN), L"24");
    SendMessageW(control(IDC_ROWS_COMBO), CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand for
    // the preview to follow; index 2 gives four rows.
    SendMessageW(window_->window(), WM_COMMAND, MAKEWPARAM(IDC_ROWS_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control(IDC_ROWS_COMBO)));
    click(IDC_CENTER_CHECK);
    EXPECT_EQ(preview->shown().rows.size(), 4u);
    // At 24 columns the 10-character name leaves 14 blanks, 7 on each side.
    EXPECT_EQ(preview->shown().rows[0], "       Moon Racer       ");

    // The search filters, and the status counts.
    SetDlgItemTextW(preview->window(), IDC_SEARCH_EDIT, L"BLASTER");
    // The search "BLASTER" finds "Zeta Blaster" in another case, leaving one row in the list.
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    wchar_t status[64];
    GetDlgItemTextW(preview->window(), IDC_STATUS_LABEL, status, 64);
    EXPECT_STREQ(status, L"1 of 2 records");
    // The shown record follows the filter; 12 characters centred in 24 columns leave 6 blanks on
    // each side.
    EXPECT_EQ(preview->shown().rows[0], "      Zeta Blaster      ");

    // Escape hides it.
    MSG escape{GetDlgItem(preview->window(), IDC_SEARCH_EDIT), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    IsDialogMessageW(preview->window(), &escape);
    // Escape only hides the preview, so the main window can still reach it.
    EXPECT_FALSE(IsWindowVisible(preview->window()));
}

TEST_F(WindowTest, AZippedHistoryGivesTheListAndThePreviewOfTheHistoryInside)
{
    const std::string examples = CALVARO_EXAMPLES "/modern/";
    // The window opens on an empty history at 20 columns, and the path is then swapped for the zip
    // through the browse path.
    open_with_history("", "LCD length=20\n");  // the example list's display
    ASSERT_TRUE(
        window_->take_browsed_path(TextField::HistPath, win32::path_text(CALVARO_TEST_ARCHIVES "/deflated.zip")));
    click(IDC_START_BUTTON);
    EXPECT_TRUE(MessageBoxes::shown_texts().empty());
    // The list from the zip must match the example list made at the same 20 columns.
    EXPECT_EQ(read_file(list_path_), read_file(examples + "list.lcd"));
    EXPECT_EQ(text_of(IDC_PROGRESS_WHAT_LABEL), "Processing finished!");

    // The three arcade games of the history.xml inside.
    click(IDC_PREVIEW_BUTTON);
    PreviewDialog* preview = window_->preview_dialog();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(preview->window(), IDC_RECORD_LIST)), 3);
    EXPECT_EQ(preview->shown().rows, (std::vector<std::string>{"Moon Racer          ", "(c) 1981 Example Cor"}));
}
