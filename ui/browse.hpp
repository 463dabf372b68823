#pragma once
// The two Browse buttons: what their one shared file dialog is asked to show.
// Each toolkit formats the filters its own way.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro::ui {

struct FileFilter {
    std::string label;                  // "History files"
    std::vector<std::string> patterns;  // "*.dat", "*.xml"
};

struct BrowseRequest {
    std::vector<FileFilter> filters;  // the first is chosen
    std::string folder;               // where the dialog opens; empty: its usual folder
    std::string file_name;            // the name it offers
};

// The games row's Browse offers a choice first: a games list is a folder or a
// text file, and neither system's file dialog picks both. The menu also says
// what each kind is, and gives the way back to every game, since the path
// field takes no typing.
enum class GamesChoice { Folder, TextFile, EveryGame };
// What the games row's empty field means.
inline constexpr std::string_view kEveryGame = "Every game";
struct GamesMenuItem {
    GamesChoice choice;
    std::string_view label;
};
inline constexpr std::array kGamesMenu{
    GamesMenuItem{GamesChoice::Folder, "A folder of games..."},
    GamesMenuItem{GamesChoice::TextFile, "A text file of names..."},
    GamesMenuItem{GamesChoice::EveryGame, kEveryGame},
};

// The dialog both Browse buttons share: it offers the file name of its last
// use, empty at first.
class FileBrowse {
public:
    // The history file: history.dat, and history.xml which newer releases
    // ship, or all files; in the folder of the path the field holds.
    BrowseRequest for_history(const std::string& current_path) const;
    // The list file: all files, offering "list.lcd".
    BrowseRequest for_list(const std::string& current_path);
    // The games list: a text file of names (text files, or all files), or a
    // folder; either opens beside the games path the field holds, offering
    // its name. The history's and the list's file name stay as they were.
    BrowseRequest for_games_file(const std::string& current_path) const;
    BrowseRequest for_games_folder(const std::string& current_path) const;
    // The user confirmed a path: the next showing offers its file name.
    void chosen(const std::string& path);

private:
    std::string file_name_;
};

}  // namespace calvaro::ui
