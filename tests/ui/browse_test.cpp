#include "ui/browse.hpp"

#include <gtest/gtest.h>

using namespace calvaro::ui;

TEST(Browse, WhatTheSharedDialogShows)
{
    FileBrowse browse;
    BrowseRequest history = browse.for_history("");
    ASSERT_EQ(history.filters.size(), 2u);
    EXPECT_EQ(history.filters[0].label, "History files");
    EXPECT_EQ(history.filters[0].patterns, (std::vector<std::string>{"*.dat", "*.xml", "*.zip", "*.7z", "*.gz"}));
    EXPECT_EQ(history.filters[1].label, "All Files");
    EXPECT_EQ(history.filters[1].patterns, std::vector<std::string>{"*"});
    EXPECT_EQ(history.folder, "");  // the dialog's usual folder
    EXPECT_EQ(history.file_name, "");

    const BrowseRequest list = browse.for_list("/games/out/list.lcd");
    ASSERT_EQ(list.filters.size(), 1u);
    EXPECT_EQ(list.filters[0].label, "All Files");
    EXPECT_EQ(list.folder, "/games/out/");
    EXPECT_EQ(list.file_name, "list.lcd");

    // The history dialog offers the name of the dialog's last use, even a
    // cancelled Browse for the list file.
    EXPECT_EQ(browse.for_history("/games/mame/history.dat").folder, "/games/mame/");
    EXPECT_EQ(browse.for_history("/games/mame/history.dat").file_name, "list.lcd");
    browse.chosen("/games/lcd/my.lcd");
    EXPECT_EQ(browse.for_history("").file_name, "my.lcd");
}

TEST(Browse, TheGamesRowOffersAFolderOrATextFileBesideItsPath)
{
    ASSERT_EQ(kGamesMenu.size(), 3u);
    EXPECT_EQ(kGamesMenu[0].choice, GamesChoice::Folder);
    EXPECT_EQ(kGamesMenu[2].choice, GamesChoice::EveryGame);

    FileBrowse browse;
    browse.for_list("/games/out/list.lcd");
    struct Case {
        const char* current;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"", "", ""},                                  // the dialog's usual folder
        {"/arcade/roms", "/arcade/", "roms"},          // a folder: opens beside it, offering it
        {"/arcade/mine.txt", "/arcade/", "mine.txt"},  // a text file likewise
    };
    for (const Case& c : cases) {
        const BrowseRequest folder = browse.for_games_folder(c.current);
        EXPECT_TRUE(folder.filters.empty()) << c.current;
        EXPECT_EQ(folder.folder, c.folder) << c.current;
        EXPECT_EQ(folder.file_name, c.name) << c.current;
        const BrowseRequest file = browse.for_games_file(c.current);
        ASSERT_EQ(file.filters.size(), 2u) << c.current;
        EXPECT_EQ(file.filters[0].patterns, std::vector<std::string>{"*.txt"}) << c.current;
        EXPECT_EQ(file.folder, c.folder) << c.current;
        EXPECT_EQ(file.file_name, c.name) << c.current;
    }
    // The shared dialog's name for the history file is not the games list's.
    EXPECT_EQ(browse.for_history("").file_name, "list.lcd");
}
