/*
 * Opens a history source for the file and walks its items, passing each biography's names and line
 * to the caller while ignoring other kinds; has_name searches a name list for one name.
 */
#include "conversion/history/record_reading.hpp"

#include "conversion/history/byte_block.hpp"
#include "conversion/history/history_source.hpp"

#include <algorithm>

namespace calvaro {

void read_records(ByteSource& bytes, TextEncoding encoding, const std::string& name,
                  const std::function<void(const NameList& names, const std::string& biography)>& found)
{
    const std::unique_ptr<HistorySource> source = open_history_source(bytes, encoding, name);
    HistoryItem item;
    while (source->next(item))
        if (item.kind == HistoryItem::Kind::Biography)
            found(item.names, std::string(item.biography));
}

bool has_name(const NameList& names, std::string_view wanted)
{
    // Names are held upper-cased, so wanted is upper-cased too; the search then compares exactly.
    std::string upper(wanted);
    upper_ascii(upper);
    return std::find(names.begin(), names.end(), std::string_view(upper)) != names.end();
}

}  // namespace calvaro
