#pragma once
// Keeps an entry's texts within the display's text limit: cuts them, or offers
// them to the user for editing while prompting is on.

#include "history_records.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace calvaro {

class Host;

// The ruler under the prompt's edit field: limit characters, position i holding
// the last digit of i, the last position "!". Needs a limit of at least 1.
std::string ruler_text(std::int64_t limit);

// Cuts a too-long description to limit - 1 characters, a too-long copyright text
// to limit; true when the text was too long (and so cut).
bool cut_description(std::string& GameDesc, std::int64_t limit);
bool cut_copyright(std::string& GameCopyright, std::int64_t limit);

// Fits the description and the copyright text to limit. A too-long text is
// offered to the user while the host's prompting is on (taken as edited only on
// OK, never tested again); otherwise the description is cut to limit - 1
// characters and the copyright text to limit.
void fit_texts(Host& host, std::string_view first_name, std::string& GameDesc, std::string& GameCopyright,
               std::int64_t limit);

// Where the texts the user edited are kept.
struct EditedTexts {
    std::string GameDesc;
    std::string GameCopyright;
};
// The same on the texts as views: a cut text becomes a shorter view, an edited
// one is kept in edited and shown from there.
void fit_texts(Host& host, std::string_view first_name, BiographyView& bio, std::int64_t limit, EditedTexts& edited);

}  // namespace calvaro
