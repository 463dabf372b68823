#pragma once
// The user's remembered edits, in memory and in their file (edits_file.hpp).
// A run looks each description and copyright text up before fitting it and
// shows an edit in its place; a run that prompts stores each answer of OK at
// once, and so can the window's preview. Every change is written to the file
// at once, through base/'s file replacement, so that the answers given survive
// a run stopped half-way.
//
// The views that lookups give stay valid until the store is loaded again or
// destroyed, even when the edit is changed or forgotten meanwhile.

#include "conversion/titles/edits_file.hpp"
#include "conversion/titles/quick_filter.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calvaro {

class EditStore {
public:
    // A store with no file behind it, which finds nothing.
    EditStore() = default;
    // Loads the edits file at path (bytes, as every path the engine takes). A
    // missing file is an empty store; the first edit stored creates it.
    // Throws FileError when the file cannot be read, EditsFileError when a
    // line breaks the file's rules.
    explicit EditStore(std::string path);

    // Reads the file again, as the user may have changed it by hand. Throws as
    // the constructor does, and then keeps the edits it had.
    void load();

    const std::string& path() const { return path_; }
    bool empty() const { return edits_.empty(); }
    std::size_t size() const { return edits_.size(); }

    // The edit of a history's text, or nothing. use() also counts it as used.
    std::optional<std::string_view> find(std::string_view original) const;
    // Inline: a run asks it of every text, and most have no edit.
    std::optional<std::string_view> use(std::string_view original)
    {
        if (!filter_.may_hold(original))
            return std::nullopt;
        return use_found(original);
    }

    // Stores text as the edit of original and writes the file. An empty text
    // is never stored: false, and nothing changes. Throws FileError when the
    // file cannot be written; the store then stays as it was.
    bool keep(std::string_view original, std::string_view text);
    // Forgets the edit of original and writes the file; false when there was
    // none. Throws as keep() does.
    bool forget(std::string_view original);

    // Counts every edit as not used, as a run does at its start.
    void start_counting();
    // The edits that served at least one text since then (an edit stored
    // meanwhile counts as used), and the others.
    std::size_t used() const { return used_; }
    std::size_t not_used() const { return edits_.size() - used_; }

private:
    std::optional<std::string_view> use_found(std::string_view original);
    void save() const;

    std::string path_;
    EditTable edits_;
    QuickFilter filter_;  // the keys of edits_, and of edits since forgotten
    std::size_t used_ = 0;
};

}  // namespace calvaro
