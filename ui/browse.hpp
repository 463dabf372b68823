#pragma once
// The two Browse buttons: what their one shared file dialog is asked to show.
// Each toolkit formats the filters its own way.

#include <string>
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

// The dialog both Browse buttons share: it offers the file name of its last
// use, empty at first.
class FileBrowse {
public:
    // The history file: history.dat, and history.xml which newer releases
    // ship, or all files; in the folder of the path the field holds.
    BrowseRequest for_history(const std::string& current_path) const;
    // The list file: all files, offering "list.lcd".
    BrowseRequest for_list(const std::string& current_path);
    // The user confirmed a path: the next showing offers its file name.
    void chosen(const std::string& path);

private:
    std::string file_name_;
};

}  // namespace calvaro::ui
