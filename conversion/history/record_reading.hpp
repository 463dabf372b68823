#pragma once
// Reading a history file for a preview of the display: every record with its
// names and biography line, in file order, with no list written.

#include "conversion/history/name_list.hpp"
#include "conversion/history/text_encoding.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

class ByteSource;

// Reads the history file's records (either form; name is the file's name in
// error messages) and calls found with each record's names and biography line.
// Software-list biographies are passed over, as a run passes them over. Throws
// a FileError when the file cannot be read.
void read_records(ByteSource& bytes, TextEncoding encoding, const std::string& name,
                  const std::function<void(const NameList& names, const std::string& biography)>& found);

// True when one of the names (as the list writes them, upper-cased) equals
// wanted, with a to z compared without regard to case and every other byte
// exactly.
bool has_name(const NameList& names, std::string_view wanted);

}  // namespace calvaro
