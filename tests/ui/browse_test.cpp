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
