#pragma once
// A list of the user's own games, which a run keeps to: a folder, whose
// entries' names without their extensions are the games (sf2ce.zip, PACMAN.7z,
// a sub-folder dkong), or a text file of one name a line ("#" comments and
// empty lines passed over, blanks around a name left out). Names are compared
// without regard to the case of the letters a to z, as MAME's names need.

#include "conversion/history/name_list.hpp"
#include "conversion/titles/edits_file.hpp"
#include "conversion/titles/quick_filter.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace calvaro {

// The most bytes a games list file may hold.
inline constexpr std::size_t kMostGamesListBytes = 64 * 1024 * 1024;

class GamesList {
public:
    GamesList() = default;
    // The names, each as it stands.
    explicit GamesList(const std::vector<std::string>& names);

    // True when any of the names is in the list.
    bool holds_any(const NameList& names) const;
    bool holds(std::string_view name) const;
    std::size_t size() const { return names_.size(); }

private:
    void add(std::string_view name);

    // Upper-cased, as the history's names are.
    std::unordered_set<std::string, TextHash, std::equal_to<>> names_;
    QuickFilter filter_;
};

// The names a games list file's bytes hold.
std::vector<std::string> games_in_text(std::string_view bytes);
// A folder entry's name as a game's: without its extension.
std::string_view game_of_entry(std::string_view entry);

// The games list at path: a folder or a text file. Throws FileError, naming the
// path and the reason, when nothing stands there or it cannot be read.
GamesList load_games_list(const std::string& path);

}  // namespace calvaro
