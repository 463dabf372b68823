#pragma once
// The list file: a header line, two lines per entry, and a closing default entry.
// Every line ends with a carriage return and a line feed; texts go out byte for
// byte.

#include "conversion_settings.hpp"
#include "row_layout.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

// Where the list file's bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// One row holds the description in its left half and the copyright text in its
// right half: the blanks that stand between them (none when the description,
// as laid out, fills its half or more).
std::int64_t one_row_gap(const std::string& DescRow1, std::int64_t LCDLength);

class ListWriter {
public:
    explicit ListWriter(ByteSink& sink) : sink_(sink) {}

    // Header, ",", Footer.
    void write_header(std::string_view Header, std::string_view Footer);
    // The names line (each name with its description rows) and the info line
    // (the copyright rows, placed after the description on one row).
    void write_entry(const std::vector<std::string>& names, const EntryRows& rows, RowMode mode, std::int64_t LCDLength,
                     std::string_view Shared);
    // "default," DefPre, then DefPost.
    void write_default(std::string_view DefPre, std::string_view DefPost);

private:
    void end_line();

    ByteSink& sink_;
    std::string line_;  // the line being composed, kept to reuse its memory
};

}  // namespace calvaro
