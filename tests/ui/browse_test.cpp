/*
 * Tests the dialog requests that FileBrowse builds, how a filter turns into each toolkit's pattern
 * string and label, what answer_drop does with items dropped on the main window, and the games
 * row's menu and dialogs. FileBrowse keeps the last history file chosen as its own state. The
 * history dialog offers that file by name. The list and games dialogs take their folder only from
 * the path passed in.
 */
#include "ui/browse.hpp"

#include <gtest/gtest.h>

using namespace calvaro::ui;

TEST(Browse, WhatEachDialogShows)
{
    FileBrowse browse;
    // With an empty path and no history file chosen yet, folder and name stay empty, so the
    // toolkit picks them.
    BrowseRequest history = browse.for_history("");
    ASSERT_EQ(history.filters.size(), 2u);
    EXPECT_EQ(history.filters[0].label, "History files");
    EXPECT_EQ(history.filters[0].patterns, (std::vector<std::string>{"*.dat", "*.xml", "*.zip", "*.7z", "*.gz"}));
    EXPECT_EQ(history.filters[1].label, "All files");
    EXPECT_TRUE(history.filters[1].patterns.empty());  // every file
    EXPECT_EQ(history.folder, "");                     // the dialog's usual folder
    EXPECT_EQ(history.file_name, "");
    EXPECT_FALSE(history.save);
    EXPECT_EQ(history.default_extension, "");

    // The list file is written: a Save dialog, which adds ".lcd" to a bare name.
    const BrowseRequest list = browse.for_list("/games/out/my.lcd");
    ASSERT_EQ(list.filters.size(), 2u);
    EXPECT_EQ(list.filters[0].label, "LCD list");
    EXPECT_EQ(list.filters[0].patterns, std::vector<std::string>{"*.lcd"});
    EXPECT_EQ(list.filters[1].label, "All files");
    EXPECT_TRUE(list.filters[1].patterns.empty());
    // The folder keeps its trailing separator, and the name offered is list.lcd even though the
    // path passed names my.lcd.
    EXPECT_EQ(list.folder, "/games/out/");
    EXPECT_EQ(list.file_name, "list.lcd");
    EXPECT_TRUE(list.save);
    EXPECT_EQ(list.default_extension, "lcd");

    // The two dialogs are apart: the history dialog offers the name of the
    // last history file chosen, never a list file's.
    EXPECT_EQ(browse.for_history("/games/mame/history.dat").folder, "/games/mame/");
    EXPECT_EQ(browse.for_history("/games/mame/history.dat").file_name, "");
    browse.history_chosen("/games/mame/history.zip");
    EXPECT_EQ(browse.for_history("").file_name, "history.zip");
    // history_chosen leaves the list dialog alone: its name stays list.lcd, and an empty path
    // gives no folder.
    EXPECT_EQ(browse.for_list("").file_name, "list.lcd");
    EXPECT_EQ(browse.for_list("").folder, "");
}

TEST(Browse, FiltersAsEachToolkitsDialogListsThem)
{
    const FileFilter history{"History files", {"*.dat", "*.xml", "*.zip"}};
    const FileFilter list{"LCD list", {"*.lcd"}};
    const FileFilter all{"All files", {}};
    struct Case {
        const FileFilter& filter;
        FileDialogStyle style;
        const char* patterns;
        const char* label;
    };
    // Windows joins patterns with semicolons and Qt with spaces. Each label is the filter's label
    // followed by its patterns in parentheses. An empty pattern list stands for every file.
    const Case cases[] = {
        {history, FileDialogStyle::Windows, "*.dat;*.xml;*.zip", "History files (*.dat;*.xml;*.zip)"},
        {history, FileDialogStyle::Qt, "*.dat *.xml *.zip", "History files (*.dat *.xml *.zip)"},
        {list, FileDialogStyle::Windows, "*.lcd", "LCD list (*.lcd)"},
        {list, FileDialogStyle::Qt, "*.lcd", "LCD list (*.lcd)"},
        // Windows' dialogs write every file as "*.*"; in Qt's, "*.*" would pass
        // over a name without a full stop.
        {all, FileDialogStyle::Windows, "*.*", "All files (*.*)"},
        {all, FileDialogStyle::Qt, "*", "All files (*)"},
    };
    for (const Case& c : cases) {
        // Streaming the label after a failure tells which case failed.
        EXPECT_EQ(filter_patterns(c.filter, c.style), c.patterns) << c.label;
        EXPECT_EQ(filter_label(c.filter, c.style), c.label);
    }
}

TEST(Browse, WhatADropOnTheMainWindowDoes)
{
    const DroppedPath file{"C:\\Downloads\\history.zip", false};
    const DroppedPath other{"C:\\Downloads\\history.dat", false};
    const DroppedPath folder{"C:\\Downloads\\mame", true};
    struct Case {
        const char* name;
        std::vector<DroppedPath> dropped;
        bool running;
        DropAction action;
        std::string message;
    };
    // More than one item is refused whatever its kinds, and folders count as files, so a file with
    // a folder gets the same two-file message. A single folder is named in quotes.
    const Case cases[] = {
        {"one file", {file}, false, DropAction::TakeHistoryPath, ""},
        {"two files",
         {file, other},
         false,
         DropAction::Refuse,
         "Drop one history file on the window: 2 files were dropped."},
        {"a file and a folder",
         {file, folder},
         false,
         DropAction::Refuse,
         "Drop one history file on the window: 2 files were dropped."},
        {"a folder",
         {folder},
         false,
         DropAction::Refuse,
         "\"C:\\Downloads\\mame\" is a folder: drop the history file itself on the window."},
        {"nothing", {}, false, DropAction::Ignore, ""},
        // A run takes no input: not even a refusal shows.
        {"one file during a run", {file}, true, DropAction::Ignore, ""},
        {"a folder during a run", {folder}, true, DropAction::Ignore, ""},
    };
    // answer_drop takes the dropped items and whether a run is going; it returns an action and the
    // message to show, empty when there is none.
    for (const Case& c : cases) {
        const DropAnswer answer = answer_drop(c.dropped, c.running);
        EXPECT_EQ(answer.action, c.action) << c.name;
        EXPECT_EQ(answer.message, c.message) << c.name;
    }
}

TEST(Browse, TheGamesRowOffersAFolderOrATextFileBesideItsPath)
{
    // The menu holds three entries; only the first and the last are checked here.
    ASSERT_EQ(kGamesMenu.size(), 3u);
    EXPECT_EQ(kGamesMenu[0].choice, GamesChoice::Folder);
    EXPECT_EQ(kGamesMenu[2].choice, GamesChoice::EveryGame);

    FileBrowse browse;
    browse.history_chosen("/games/history.zip");
    struct Case {
        const char* current;
        const char* folder;
        const char* name;
    };
    // A path with no extension is still split into folder and name, so a folder opens in its
    // parent with itself offered.
    const Case cases[] = {
        {"", "", ""},                                  // the dialog's usual folder
        {"/arcade/roms", "/arcade/", "roms"},          // a folder: opens beside it, offering it
        {"/arcade/mine.txt", "/arcade/", "mine.txt"},  // a text file likewise
    };
    for (const Case& c : cases) {
        const BrowseRequest folder = browse.for_games_folder(c.current);
        // The folder dialog has no filters. The file dialog lists *.txt first, plus one more
        // filter, and uses the same folder and name.
        EXPECT_TRUE(folder.filters.empty()) << c.current;
        EXPECT_EQ(folder.folder, c.folder) << c.current;
        EXPECT_EQ(folder.file_name, c.name) << c.current;
        const BrowseRequest file = browse.for_games_file(c.current);
        ASSERT_EQ(file.filters.size(), 2u) << c.current;
        EXPECT_EQ(file.filters[0].patterns, std::vector<std::string>{"*.txt"}) << c.current;
        EXPECT_EQ(file.folder, c.folder) << c.current;
        EXPECT_EQ(file.file_name, c.name) << c.current;
    }
    // Browsing for a games list leaves the name the history's dialog offers.
    EXPECT_EQ(browse.for_history("").file_name, "history.zip");
}
