#pragma once
// What the display shows for an entry: the entry's texts fitted exactly as a
// run fits them (cut where a run would cut or prompt, split and centred), laid
// out on the display's rows. The run writes each entry fitted here; the
// window's preview and calvaro-cli --preview show the same rows.

#include "conversion/conversion_settings.hpp"
#include "conversion/history/history_records.hpp"
#include "conversion/layout/long_texts.hpp"
#include "conversion/layout/row_layout.hpp"
#include "conversion/titles/edit_store.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

struct DisplayGeometry {
    RowMode mode = RowMode::Two;
    std::int64_t columns = 20;  // LCDLength
    bool center = false;
};

// Replaces each of the biography's texts that has an edit by the edit, and
// notes which.
inline void use_edits(EditStore& edits, BiographyView& bio, FromEdits& from_edits)
{
    if (const auto edit = edits.use(bio.GameDesc)) {
        bio.GameDesc = *edit;
        from_edits.desc = true;
    }
    if (const auto edit = edits.use(bio.GameCopyright)) {
        bio.GameCopyright = *edit;
        from_edits.copyright = true;
    }
}

// An entry's texts as the list file gets them: views of the biography line, or
// of the texts the user edited, which the entry keeps (so it is not copied).
struct FittedEntry {
    FittedEntry() = default;
    FittedEntry(const FittedEntry&) = delete;
    FittedEntry& operator=(const FittedEntry&) = delete;

    BiographyView bio;     // after fitting
    EntryRowViews rows;    // laid out
    EditedTexts edited;    // what the views of edited texts show
    TooLong too_long;      // each text that was cut, or offered for editing
    FromEdits from_edits;  // each text that a remembered edit replaced

    bool desc_cut() const { return too_long.desc; }
    bool copyright_cut() const { return too_long.copyright; }
};

// Splits the biography line and fits its texts to the geometry, with the views
// valid while the line stays unchanged. With edits, a text that has one (the
// fixed "No mfg/vendor info" too) is replaced by it first, and used as given:
// never cut nor offered, but laid out like any other; it is counted as used.
// Texts without "(c)" are never cut. A too-long text is cut unless prompt is
// given and prompting, which offers it to the user under first_name. The
// geometry must allow a text limit of at least 1. Inline: a run calls it for
// every entry.
inline void fit_entry(std::string_view biography_line, const DisplayGeometry& geometry, FittedEntry& entry,
                      LongTextPrompt* prompt = nullptr, std::string_view first_name = {}, EditStore* edits = nullptr)
{
    entry.bio = split_biography(biography_line);
    entry.too_long = {};
    entry.from_edits = {};
    if (edits != nullptr && !edits->empty())
        use_edits(*edits, entry.bio, entry.from_edits);
    if (entry.bio.found) {
        const auto limit =
            static_cast<std::size_t>(std::max<std::int64_t>(text_limit(geometry.mode, geometry.columns), 0));
        // Most texts fit: only a long one goes to the cutting and the prompt.
        if ((entry.bio.GameDesc.size() > limit && !entry.from_edits.desc) ||
            (entry.bio.GameCopyright.size() > limit && !entry.from_edits.copyright)) {
            LongTextPrompt cut_only;
            entry.too_long =
                fit_texts(entry.bio, static_cast<std::int64_t>(limit), prompt != nullptr ? *prompt : cut_only,
                          first_name, entry.edited, entry.from_edits);
        }
    }
    lay_out_row_views(entry.bio.GameDesc, entry.bio.GameCopyright, geometry.mode, geometry.columns, geometry.center,
                      entry.rows);
}

// A row of the display as it shows an entry.
struct DisplayRow {
    std::string text;    // exactly as many characters as the display has columns
    bool cut = false;    // it holds (part of) a text that fitting cut
    bool wider = false;  // its text ran past the display's edge, which left the rest out

    // Either of the two: the row shows less than its text.
    bool marked() const { return cut || wider; }
    bool operator==(const DisplayRow&) const = default;
};

// The display's rows for an entry fitted by fit_entry, each padded with blanks
// to the columns, with anything past the edge left out. One row: the
// description, the blanks and the copyright text as the list file's one-row
// entry places them. Two rows: the description, then the copyright text. Four
// rows: the two description rows, then the two copyright rows. A row is cut
// when it shows part of a cut text: the one row holds both texts, and a second
// row of four holds part of its text only when it is not empty.
std::vector<DisplayRow> display_rows(const FittedEntry& entry, const DisplayGeometry& geometry);

}  // namespace calvaro
