#pragma once
// What the display shows for an entry: the entry's texts fitted exactly as a
// run fits them (cut where a run would cut or prompt, split and centred), laid
// out on the display's rows. The window's preview and calvaro-cli --preview show
// these rows; the run writes the same texts into the list file.

#include "conversion_settings.hpp"
#include "history_records.hpp"
#include "row_layout.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace calvaro {

struct DisplayGeometry {
    RowMode mode = RowMode::Two;
    std::int64_t columns = 20;  // LCDLength
    bool center = false;
};

// An entry's texts as a run without prompting writes them.
struct FittedEntry {
    Biography bio;          // after cutting
    EntryRows rows;         // laid out
    bool desc_cut = false;  // the description was too long: cut here, offered for editing when prompting
    bool copyright_cut = false;
};

// Splits the biography line and fits its texts to the geometry. Texts without
// "(c)" are never cut. The geometry must allow a text limit of at least 1.
void fit_entry(std::string_view biography_line, const DisplayGeometry& geometry, FittedEntry& entry);

// The display's rows, each exactly `columns` characters: padded with blanks,
// and anything past the edge left out. One row: the description, the blanks
// and the copyright text as the list file's one-row entry places them. Two rows:
// the description, then the copyright text. Four rows: the two description rows,
// then the two copyright rows.
std::vector<std::string> display_rows(const EntryRows& rows, const DisplayGeometry& geometry);

}  // namespace calvaro
