#pragma once
// Where the run's records come from. A history source reads a history file and
// hands the run, one by one, the things it reacts to: a new set of game names
// (which also updates the progress text) and a biography line (which becomes
// one list entry). The run stays one loop over these items, whatever the form
// of the file.

#include <string>
#include <vector>

namespace calvaro {

struct HistoryItem {
    enum class Kind {
        Names,      // names holds a new set of game names
        Biography,  // biography holds an entry's biography line
    };

    Kind kind = Kind::Names;
    // The current game names. A source refills them for a Names item and leaves
    // them alone otherwise, so a biography is written under the names last given.
    std::vector<std::string> names;
    std::string biography;
};

class HistorySource {
public:
    virtual ~HistorySource() = default;
    // Fills item with the next item; false at the end of the history file.
    // Throws a FileError when the file cannot be read.
    virtual bool next(HistoryItem& item) = 0;
};

}  // namespace calvaro
