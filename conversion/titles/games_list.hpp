#pragma once
// A list of the user's own games, which a run keeps to: a folder, whose
// entries' names without their extensions are the games (sf2ce.zip, PACMAN.7z,
// a sub-folder dkong), or a text file of one name a line ("#" comments and
// empty lines passed over, blanks around a name left out). Names are compared
// without regard to the case of the letters a to z, as MAME's names need.

#include "conversion/history/name_list.hpp"
#include "conversion/titles/quick_filter.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

// The most bytes a games list file may hold.
inline constexpr std::size_t kMostGamesListBytes = 64 * 1024 * 1024;

class GamesList {
public:
    GamesList() = default;
    // The names, each as it stands.
    explicit GamesList(const std::vector<std::string>& names);

    // True when any of the names is in the list. The names are upper-cased,
    // as a history source gives them.
    bool holds_any(const NameList& names) const;
    bool holds(std::string_view name) const;
    std::size_t size() const { return size_; }

private:
    // A name upper-cased already.
    bool holds_upper(std::string_view name) const
    {
        return filter_.may_hold(name) && slots_[slot_of(name, whole_text_hash(name))].size != 0;
    }

    // A run asks the list of every name in the history, and most are not in
    // it: the quick filter passes over most of those, and an open-addressing
    // table, at most half full, finds the rest.
    struct Slot {
        std::uint64_t hash = 0;  // of the name, upper-cased
        std::uint32_t at = 0;    // where the name starts in names_
        std::uint32_t size = 0;  // 0: an empty slot (a name is never empty)
    };

    // The slot that holds name, or the empty slot where it would go.
    std::size_t slot_of(std::string_view name, std::uint64_t hash) const;

    QuickFilter filter_;
    std::vector<Slot> slots_;  // a power of two of them, or none
    std::string names_;        // upper-cased, back to back
    std::size_t size_ = 0;
};

// The names a games list file's bytes hold.
std::vector<std::string> games_in_text(std::string_view bytes);
// A folder entry's name as a game's: without its extension.
std::string_view game_of_entry(std::string_view entry);

// The games list at path: a folder or a text file. Throws FileError, naming the
// path and the reason, when nothing stands there or it cannot be read.
GamesList load_games_list(const std::string& path);

}  // namespace calvaro
