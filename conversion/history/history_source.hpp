#pragma once
// Where the run's records come from. A history source reads a history file and
// hands the run, one by one, the things it reacts to: a new set of game names
// (which also updates the progress text) and a biography line (which becomes
// one list entry). The run stays one loop over these items, whatever the form
// of the file.

#include "conversion/history/name_list.hpp"
#include "conversion/history/text_encoding.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

struct HistoryItem {
    enum class Kind {
        Names,       // names holds a new set of game names
        Biography,   // biography holds an entry's biography line
        PassedOver,  // a software-list biography, which gives no entry
    };

    Kind kind = Kind::Names;
    // The current game names. A source refills them for a Names item and leaves
    // them alone otherwise, so a biography is written under the names last given.
    NameList names;
    // The biography line, valid until the next call of next(): it may show the
    // source's own memory, such as the bytes just read.
    std::string_view biography;
};

class HistorySource {
public:
    virtual ~HistorySource() = default;
    // Fills item with the next item; false at the end of the history file.
    // Throws a FileError when the file cannot be read.
    virtual bool next(HistoryItem& item) = 0;
};

class ByteSource;

// A history file's two forms.
enum class HistoryForm { Dat, Xml };

// The history source for the bytes, of the form their first bytes show: MAME's
// history.xml when, after an optional UTF-8 byte-order mark and any blanks, tabs,
// carriage returns and line feeds, they begin with "<?xml" or "<history";
// history.dat otherwise. The encoding applies to history.dat only; history.xml
// is always UTF-8 and converted. name is the file's name in error messages.
// bytes must outlive the source.
std::unique_ptr<HistorySource> open_history_source(ByteSource& bytes, TextEncoding encoding, const std::string& name);

// The form that open_history_source reads bytes as.
HistoryForm history_form_of(std::string_view first_bytes);

}  // namespace calvaro
