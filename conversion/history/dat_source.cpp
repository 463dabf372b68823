#include "conversion/history/dat_source.hpp"

#include "conversion/history/history_records.hpp"

namespace calvaro {

namespace {

// How much more of a line is read at a time while its software-list name goes on.
constexpr std::size_t kNameStep = 64;

}  // namespace

DatSource::DatSource(ByteSource& bytes, TextEncoding encoding) : reader_(bytes), encoding_(encoding)
{}

bool DatSource::head_names_software_list()
{
    std::optional<bool> verdict = software_list_verdict(head_);
    while (!verdict) {
        // Only the bytes still to come matter; "$" and one name byte stand for
        // those already checked, so a long line is never held.
        head_.resize(2);
        reader_.read_more(head_, kNameStep);
        if (head_.size() == 2)
            return false;  // the line ended before an "="
        verdict = software_list_verdict(head_);
    }
    return *verdict;
}

bool DatSource::next(HistoryItem& item)
{
    for (;;) {
        // Only lines that begin with "$" matter; the others are passed over in bulk.
        reader_.skip_lines_not_starting_with('$');
        std::string_view line;
        bool ascii = false;
        if (reader_.take_plain_line(line, ascii)) {
            // The common case: the whole line is at hand in the reader's buffer.
            if (is_names_line(line))
                return names_read(line, ascii, item);
            if (is_bio_line(line))
                return biography_read(item);
            if (line == "$end")
                continue;  // the most common line of all that begin with "$"
            if (!saw_software_list_ && is_software_list_line(line))
                saw_software_list_ = true;
            continue;
        }
        if (reader_.at_end())
            return false;
        // Six characters tell a names line ("$info" and the one after it) and a
        // "$bio" line from the rest.
        reader_.read_head(head_, 1);
        if (head_ == "$")
            reader_.read_more(head_, 5);
        if (is_names_line(head_)) {
            reader_.read_rest(head_);
            return names_read(head_, is_ascii(head_), item);
        }
        if (is_bio_line(head_))
            return biography_read(item);
        if (!saw_software_list_ && head_names_software_list())
            saw_software_list_ = true;
    }
}

std::string_view DatSource::converted_copy(std::string_view line, std::string& storage) const
{
    if (line.data() != storage.data())
        storage.assign(line);
    convert_non_ascii_text(storage, encoding_);
    return storage;
}

inline bool DatSource::names_read(std::string_view line, bool ascii, HistoryItem& item)
{
    fill_names(converted(line, ascii, head_), item.names);
    saw_names_ = true;
    item.kind = HistoryItem::Kind::Names;
    return true;
}

inline bool DatSource::biography_read(HistoryItem& item)
{
    // The lines are looked at in place; only the biography line of an entry is kept.
    std::string_view line;
    bool ascii = false;
    BiographyLineRule rule;
    do {
        if (!find_biography_line(reader_, biography_, line, ascii))
            return false;  // the file ended before the biography line: no entry
    } while (!rule.is_biography_line(line));
    const bool software = saw_software_list_ && !saw_names_;
    saw_names_ = saw_software_list_ = false;
    if (software) {
        item.kind = HistoryItem::Kind::PassedOver;
        return true;
    }
    item.biography = converted(line, ascii, biography_);
    item.kind = HistoryItem::Kind::Biography;
    return true;
}

}  // namespace calvaro
