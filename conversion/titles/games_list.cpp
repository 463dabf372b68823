/*
 * Builds a set of game names compared in upper-case ASCII. A QuickFilter sized for the names
 * rejects most misses, and a linear-probing table at most half full holds each name's hash with
 * its offset and length in one concatenated string. load_games_list turns a folder's entries,
 * extensions dropped, or a text file's lines into names for the constructor. holds folds the name
 * it is given, while holds_any takes names that are upper-case already.
 */
#include "conversion/titles/games_list.hpp"

#include "base/file_system.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "conversion/history/byte_block.hpp"
#include "conversion/titles/quick_filter.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace calvaro {

namespace {

constexpr std::string_view kBlanks = " \t\r";

}  // namespace

GamesList::GamesList(const std::vector<std::string>& names)
{
    filter_.reset(names.size());
    // 100 names give bit_ceil(200) = 256 slots, so an empty slot always ends a probe.
    slots_.resize(std::bit_ceil(std::max<std::size_t>(2 * names.size(), 16)));
    std::string folded;
    for (const std::string& name : names) {
        // A size of 0 marks an empty slot, and both at and size must fit uint32 past the end of
        // names_.
        if (name.empty() || name.size() > std::numeric_limits<std::uint32_t>::max() - names_.size())
            continue;
        folded = name;
        upper_ascii(folded);
        const std::uint64_t hash = whole_text_hash(folded);
        Slot& slot = slots_[slot_of(folded, hash)];
        // A name that differs only in case from an earlier one is dropped.
        if (slot.size != 0)
            continue;  // named twice
        slot = Slot{hash, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(folded.size())};
        names_ += folded;
        filter_.add(folded);
        ++size_;
    }
}

std::size_t GamesList::slot_of(std::string_view name, std::uint64_t hash) const
{
    // On a default list slots_ is empty, but the filter answers false first, so this is not
    // reached.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.size == 0 || (slot.hash == hash && std::string_view(names_).substr(slot.at, slot.size) == name))
            return at;
    }
}

bool GamesList::holds(std::string_view name) const
{
    std::string folded(name);
    upper_ascii(folded);
    return holds_upper(folded);
}

bool GamesList::holds_any(const NameList& names) const
{
    for (const std::string_view name : names)
        if (holds_upper(name))
            return true;
    return false;
}

std::vector<std::string> games_in_text(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    std::vector<std::string> names;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        // A line of blanks only is passed over, and a # after blanks starts a comment. The CR of a
        // CR LF end is trimmed as a blank: " sf2ce\r" gives "sf2ce".
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line = line.substr(first, line.find_last_not_of(kBlanks) + 1 - first);
        names.emplace_back(line);
    }
    return names;
}

std::string_view game_of_entry(std::string_view entry)
{
    // "game.v1.zip" gives "game.v1", and a name whose only dot is its first character, as ".zip",
    // stays whole.
    const std::size_t dot = entry.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? entry : entry.substr(0, dot);
}

GamesList load_games_list(const std::string& path)
{
    // Declared to return GamesList so that each case can return it, though it always throws.
    const auto fail = [&path](const std::string& why) -> GamesList {
        throw FileError("Cannot read the games list " + in_quotes(path) + ": " + why);
    };
    std::vector<std::string> names;
    switch (file_kind(path)) {
    case FileKind::None: return fail("it does not exist");
    case FileKind::Folder: {
        std::vector<std::string> entries;
        if (const int error = file_system::folder_entries(file_system::native_path(path), entries))
            return fail(reason(error));
        for (const std::string& entry : entries)
            if (const std::string_view game = game_of_entry(entry); !game.empty())
                names.emplace_back(game);
        break;
    }
    case FileKind::Regular: {
        std::string bytes;
        if (const int error = read_whole_file(path, bytes, kMostGamesListBytes))
            return fail(reason(error));
        names = games_in_text(bytes);
        break;
    }
    case FileKind::Stream:
    case FileKind::Special: return fail("it is neither a folder nor a text file");
    }
    return GamesList(names);
}

}  // namespace calvaro
