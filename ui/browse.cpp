#include "browse.hpp"

#include "base/text.hpp"

namespace calvaro::ui {

namespace {

const FileFilter kAllFiles{"All Files", {"*"}};

}  // namespace

BrowseRequest FileBrowse::for_history(const std::string& current_path) const
{
    return {{{"History files", {"*.dat", "*.xml", "*.zip", "*.7z", "*.gz"}}, kAllFiles},
            folder_part(current_path),
            file_name_};
}

BrowseRequest FileBrowse::for_list(const std::string& current_path)
{
    file_name_ = "list.lcd";
    return {{kAllFiles}, folder_part(current_path), file_name_};
}

BrowseRequest FileBrowse::for_games_file(const std::string& current_path) const
{
    return {{{"Text files", {"*.txt"}}, kAllFiles}, folder_part(current_path), file_name_part(current_path)};
}

BrowseRequest FileBrowse::for_games_folder(const std::string& current_path) const
{
    return {{}, folder_part(current_path), file_name_part(current_path)};
}

void FileBrowse::chosen(const std::string& path)
{
    file_name_ = file_name_part(path);
}

}  // namespace calvaro::ui
