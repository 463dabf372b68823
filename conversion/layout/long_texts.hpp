#pragma once
// Keeps an entry's texts within the display's text limit: cuts them, or offers
// them to the user for editing while prompting is on.

#include "conversion/history/history_records.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace calvaro {

class EditStore;
class Host;

// The ruler under the prompt's edit field: limit characters, position i holding
// the last digit of i, the last position "!". Needs a limit of at least 1.
std::string ruler_text(std::int64_t limit);

// Where a run's too-long texts go: to the user through the host while prompting
// is on, cut otherwise. "Don't prompt me again" switches prompting off here for
// the rest of the run, and the host is told so that it can untick its box.
// With a store, each answer of OK is stored at once as the edit of the text
// offered (the history's own), so that a later run shows it and asks no more;
// Cancel stores nothing.
struct LongTextPrompt {
    Host* host = nullptr;  // none: every too-long text is cut
    bool prompting = false;
    EditStore* store = nullptr;
};

// Where the texts the user edited are kept.
struct EditedTexts {
    std::string GameDesc;
    std::string GameCopyright;
};

// What fitting did to each text: it was too long, and so was cut or offered for
// editing.
struct TooLong {
    bool desc = false;
    bool copyright = false;
};

// Each text that a remembered edit replaced: it is used as given, never cut
// and never offered for editing.
struct FromEdits {
    bool desc = false;
    bool copyright = false;
};

// Fits the description and the copyright text to limit, as views: a too-long
// text is offered to the user while prompt is prompting (taken as edited only
// on OK, kept in edited and never tested again), otherwise the description is
// cut to limit - 1 characters and the copyright text to limit. first_name names
// the entry in the prompt. A text from an edit is left as it is.
TooLong fit_texts(BiographyView& bio, std::int64_t limit, LongTextPrompt& prompt, std::string_view first_name,
                  EditedTexts& edited, FromEdits from_edits = {});

}  // namespace calvaro
