#pragma once
// The two Browse buttons and a file dropped on the main window: what each
// file dialog is asked to show, how its filters read in each toolkit's
// dialog, and what a drop does.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro::ui {

struct FileFilter {
    std::string label;                  // "History files"
    std::vector<std::string> patterns;  // "*.dat", "*.xml"; none: every file
};

struct BrowseRequest {
    std::vector<FileFilter> filters;  // the first is chosen
    std::string folder;               // where the dialog opens; empty: its usual folder
    std::string file_name;            // the name it offers
    // A Save dialog, for a file that the program writes, rather than an Open
    // dialog. It never asks about overwriting: START asks before it writes.
    bool save = false;
    std::string default_extension;  // added to a name typed without one ("lcd"); empty: none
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

// The history file has an Open dialog, which offers the name of the last
// history file chosen (empty at first); the list file has a Save dialog,
// which offers "list.lcd".
class FileBrowse {
public:
    // The history file: history.dat, and history.xml which newer releases
    // ship, and the archives they come in, or all files; in the folder of the
    // path the field holds.
    BrowseRequest for_history(const std::string& current_path) const;
    // The list file: LCD lists or all files, offering "list.lcd", in the
    // folder of the path the field holds; a name typed without an extension
    // gets ".lcd".
    BrowseRequest for_list(const std::string& current_path) const;
    // The user chose a history file, with Browse or by a drop: the next
    // showing of its dialog offers its file name.
    void history_chosen(const std::string& path);
    // The games list: a text file of names (text files, or all files), or a
    // folder; either opens beside the games path the field holds, offering
    // its name. The history's and the list's file name stay as they were.
    BrowseRequest for_games_file(const std::string& current_path) const;
    BrowseRequest for_games_folder(const std::string& current_path) const;

private:
    std::string history_name_;
};

// Whose file dialog shows the filters: Windows' own, which writes a filter's
// patterns apart with ";" and every file as "*.*", or Qt's, which writes
// them apart with blanks and every file as "*".
enum class FileDialogStyle { Windows, Qt };

// A filter's patterns as the dialog matches them: "*.dat;*.xml" (Windows) or
// "*.dat *.xml" (Qt).
std::string filter_patterns(const FileFilter& filter, FileDialogStyle style);
// A filter as the dialog lists it: "History files (*.dat;*.xml)",
// "All files (*.*)" (Windows) or "All files (*)" (Qt).
std::string filter_label(const FileFilter& filter, FileDialogStyle style);

// A path dropped on the main window, and whether it names a folder.
struct DroppedPath {
    std::string path;
    bool folder = false;
};

enum class DropAction {
    Ignore,           // nothing happens
    TakeHistoryPath,  // the one path dropped becomes the history path, as Browse sets it
    Refuse,           // the message says why, in an error box
};

struct DropAnswer {
    DropAction action = DropAction::Ignore;
    std::string message;  // for Refuse
};

// What a drop on the main window does. One file becomes the history path, as
// Browse would set it; nothing runs until START. Several files, or a folder,
// are refused with a message. While a run lasts a drop is ignored, as all
// other input to the window is.
DropAnswer answer_drop(const std::vector<DroppedPath>& dropped, bool running);

}  // namespace calvaro::ui
