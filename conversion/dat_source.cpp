#include "dat_source.hpp"

#include "history_records.hpp"

namespace calvaro {

DatSource::DatSource(ByteSource& bytes) : reader_(bytes) {}

bool DatSource::next(HistoryItem& item)
{
    while (!reader_.at_end()) {
        // Only lines that begin with "$" matter; the others are passed over in bulk.
        reader_.skip_lines_not_starting_with('$');
        if (reader_.at_end())
            break;
        // Six characters tell a names line ("$info" and the one after it) and a
        // "$bio" line from the rest, which is passed over without being held.
        reader_.read_head(head_, 1);
        if (head_ == "$")
            reader_.read_more(head_, 5);
        if (is_names_line(head_)) {
            reader_.read_rest(head_);
            fill_names(head_, item.names);
            item.kind = HistoryItem::Kind::Names;
            return true;
        }
        if (is_bio_line(head_)) {
            if (!read_biography_line(reader_, item.biography))
                return false;  // the file ended before the biography line: no entry
            item.kind = HistoryItem::Kind::Biography;
            return true;
        }
    }
    return false;
}

}  // namespace calvaro
