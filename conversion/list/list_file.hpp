#pragma once
// The list file: a header line, two lines per entry, and a closing default entry.
// Every line ends with a carriage return and a line feed; texts go out byte for
// byte.

#include "base/byte_stream.hpp"
#include "conversion/conversion_settings.hpp"
#include "conversion/history/name_list.hpp"
#include "conversion/layout/row_layout.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

class ListWriter {
public:
    // The writer hands the sink what it has composed once it holds at least hold
    // bytes, and at the list's end (write_default). With a hold of 0, each call
    // hands over its own lines; a large hold gives the sink large blocks.
    explicit ListWriter(ByteSink& sink, std::size_t hold = 0);

    // header, ",", footer.
    void write_header(std::string_view header, std::string_view footer);
    // The names line (each name with its description rows) and the info line
    // (the copyright rows, placed after the description on one row).
    void write_entry(const NameList& names, const EntryRowViews& rows, RowMode mode, std::int64_t lcd_length,
                     std::string_view shared);
    // "default," default_pre, then default_post; then everything held is handed over.
    void write_default(std::string_view default_pre, std::string_view default_post);

private:
    void write_long_names(const NameList& names, const EntryRowViews& rows, std::string_view shared);
    // Appends to the lines being composed.
    void put(std::string_view bytes);
    void make_room(std::size_t size);
    void grow(std::size_t size);
    void end_line();
    void hand_over();       // gives the sink what has been composed
    void hand_over_held();  // the same, once hold bytes are held

    ByteSink& sink_;
    std::size_t hold_;
    // The lines being composed, kept to reuse their memory: a plain buffer, since
    // entries are made of many short pieces.
    std::unique_ptr<char[]> line_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::string description_;  // what follows each name in a long names line
};

}  // namespace calvaro
