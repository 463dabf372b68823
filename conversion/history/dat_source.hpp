#pragma once
// The history.dat form: "$info" lines name the games, and the first non-empty
// line after a "$bio" line is the biography line. Every other line is passed
// over. Newer files add two things, both handled here:
// - an age line ("... published 42 years ago:") before the biography line,
//   which is passed over;
// - software-list sections ("$nes=smb,") with biographies of their own, which
//   are passed over, so that they never show under an arcade game's names.

#include "conversion/history/history_source.hpp"
#include "conversion/history/line_reader.hpp"
#include "conversion/history/text_encoding.hpp"

#include <string>

namespace calvaro {

class DatSource final : public HistorySource {
public:
    explicit DatSource(ByteSource& bytes, TextEncoding encoding = TextEncoding::Bytes);

    bool next(HistoryItem& item) override;

private:
    // Reads on in the current line as far as it takes to tell whether it names
    // a software list.
    bool head_names_software_list();
    // Finish the item once a names line or a "$bio" line has been read.
    bool names_read(std::string_view line, bool ascii, HistoryItem& item);
    bool biography_read(HistoryItem& item);
    // The line as the encoding reads it: itself, or converted in storage. Only a
    // line that is not plain ASCII can need converting, which needs a copy.
    std::string_view converted(std::string_view line, bool ascii, std::string& storage) const
    {
        return encoding_ == TextEncoding::Bytes || ascii ? line : converted_copy(line, storage);
    }
    std::string_view converted_copy(std::string_view line, std::string& storage) const;

    LineReader reader_;
    TextEncoding encoding_;
    // The head of the line being looked at, and a biography line that had to be
    // copied (read in pieces, or converted), kept to reuse their memory.
    std::string head_;
    std::string biography_;
    // What the lines since the last "$bio" line held.
    bool saw_names_ = false;
    bool saw_software_list_ = false;
};

}  // namespace calvaro
