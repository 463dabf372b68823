#pragma once
// The history.dat form: "$info" lines name the games, and the first non-empty
// line after a "$bio" line is the biography line. Every other line is passed
// over.

#include "history_source.hpp"
#include "line_reader.hpp"

#include <string>

namespace calvaro {

class DatSource final : public HistorySource {
public:
    explicit DatSource(ByteSource& bytes);

    bool next(HistoryItem& item) override;

private:
    LineReader reader_;
    std::string head_;  // the head of the line being looked at, kept to reuse its memory
};

}  // namespace calvaro
