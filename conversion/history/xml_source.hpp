#pragma once
// MAME's history.xml, read as a stream with expat. Each top-level "entry"
// element gives at most one list entry: its names are the "name" attributes of
// the "system" elements inside its "systems" elements, and its biography line
// is the first non-empty line of its first "text" element (past an age line).
// An entry without names (a software list's) gives no entry. history.xml has
// no DTD: a file that declares entities, or anything else in an internal DTD
// subset, is a file error, and no entity is ever expanded or loaded.

#include "conversion/history/history_source.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace calvaro {

// Where a source's bytes begin in the file, for the positions of error messages.
struct TextPosition {
    std::size_t line = 0;    // counted from 0
    std::size_t column = 0;  // counted from 0
};

class XmlSource final : public HistorySource {
public:
    XmlSource(ByteSource& bytes, std::string name, TextPosition start = {}, std::size_t chunk_size = 64 * 1024);
    ~XmlSource() override;
    XmlSource(const XmlSource&) = delete;
    XmlSource& operator=(const XmlSource&) = delete;

    bool next(HistoryItem& item) override;

    struct State;

private:
    void parse_chunk();

    std::unique_ptr<State> state_;
};

}  // namespace calvaro
