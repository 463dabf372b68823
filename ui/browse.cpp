/*
 * Builds what each Browse button's file dialog is asked to show, writes filters the way Windows'
 * or Qt's dialog reads them, and decides what a drop on the main window does. Only for_history
 * reads the file name that history_chosen keeps.
 */
#include "browse.hpp"

#include "messages.hpp"

#include "base/text.hpp"

namespace calvaro::ui {

namespace {

// The last filter of each file dialog here; its empty pattern list stands for every file.
const FileFilter kAllFiles{"All files", {}};

}  // namespace

BrowseRequest FileBrowse::for_history(const std::string& current_path) const
{
    return {{{"History files", {"*.dat", "*.xml", "*.zip", "*.7z", "*.gz"}}, kAllFiles},
            folder_part(current_path),
            history_name_,
            false,
            {}};
}

BrowseRequest FileBrowse::for_list(const std::string& current_path) const
{
    // The name offered is always "list.lcd", never the current file's name.
    return {{{"LCD list", {"*.lcd"}}, kAllFiles}, folder_part(current_path), "list.lcd", true, "lcd"};
}

BrowseRequest FileBrowse::for_games_file(const std::string& current_path) const
{
    return {{{"Text files", {"*.txt"}}, kAllFiles}, folder_part(current_path), file_name_part(current_path), false, {}};
}

BrowseRequest FileBrowse::for_games_folder(const std::string& current_path) const
{
    return {{}, folder_part(current_path), file_name_part(current_path), false, {}};
}

void FileBrowse::history_chosen(const std::string& path)
{
    history_name_ = file_name_part(path);
}

std::string filter_patterns(const FileFilter& filter, FileDialogStyle style)
{
    const bool windows = style == FileDialogStyle::Windows;
    if (filter.patterns.empty())
        return windows ? "*.*" : "*";
    std::string joined;
    for (const std::string& pattern : filter.patterns)
        joined += (joined.empty() ? "" : windows ? ";" : " ") + pattern;
    return joined;
}

std::string filter_label(const FileFilter& filter, FileDialogStyle style)
{
    return filter.label + " (" + filter_patterns(filter, style) + ")";
}

DropAnswer answer_drop(const std::vector<DroppedPath>& dropped, bool running)
{
    // The run is checked first, so a drop during a run is ignored even when it would be refused;
    // an empty drop is ignored with no message.
    if (running || dropped.empty())
        return {};
    if (dropped.size() > 1)
        return {DropAction::Refuse, several_files_dropped(dropped.size())};
    if (dropped.front().folder)
        return {DropAction::Refuse, folder_dropped(dropped.front().path)};
    return {DropAction::TakeHistoryPath, {}};
}

}  // namespace calvaro::ui
