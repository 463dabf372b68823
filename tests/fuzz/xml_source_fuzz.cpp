// Fuzzes the history.xml source. The first byte picks a chunk size; the rest is
// the file. Read in chunks of that size and in large chunks, the file must give
// the same items, or both end in an error (where expat tells an error can move
// with the chunks, so one reading may give more of the items before it); and
// every item must be one the list can hold: names upper-cased, with no comma or
// line break; biographies on one line.

#include "base/files.hpp"
#include "conversion/history/line_reader.hpp"
#include "conversion/history/xml_source.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct Reading {
    std::string items;  // one text
    bool failed = false;
};

Reading read_all(std::string_view xml, std::size_t chunk_size)
{
    calvaro::MemorySource bytes(xml);
    calvaro::XmlSource source(bytes, "history.xml", {}, chunk_size);
    calvaro::HistoryItem item;
    Reading reading;
    std::string& seen = reading.items;
    try {
        while (source.next(item)) {
            switch (item.kind) {
            case calvaro::HistoryItem::Kind::Names:
                check(!item.names.empty(), "a names item without names");
                for (const std::string_view name : item.names) {
                    check(!name.empty(), "an empty name");
                    check(name.find_first_of(",\r\nabcdefghijklmnopqrstuvwxyz") == std::string::npos,
                          "a name the list cannot hold");
                    seen.append(name).append(",");
                }
                seen += "\n";
                break;
            case calvaro::HistoryItem::Kind::Biography:
                check(!item.biography.empty(), "an empty biography line");
                check(item.biography.find_first_of("\r\n") == std::string_view::npos, "a biography of two lines");
                seen.append("bio ").append(item.biography).append("\n");
                break;
            case calvaro::HistoryItem::Kind::PassedOver: seen += "passed over\n"; break;
            }
        }
    } catch (const calvaro::FileError&) {
        reading.failed = true;
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 16;
    const std::string_view xml(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Reading small = read_all(xml, chunk);
    const Reading large = read_all(xml, 64 * 1024);
    check(small.failed == large.failed, "the chunk size decided whether the file could be read");
    if (small.failed)
        check(small.items.starts_with(large.items) || large.items.starts_with(small.items),
              "the chunk size changed the items before an error");
    else
        check(small.items == large.items, "the chunk size changed what was read");
    return 0;
}
