/*
 * Keeps the user's edits of texts, keyed by the original text, loaded from the edits file when
 * constructed. A filter over the keys lets find skip the table lookup for most texts. use_found
 * marks an edit used and counts it once. keep and forget change the table, then rewrite the whole
 * file through a FileReplacement. If saving throws, they put the earlier entry back.
 * start_counting clears the marks before a run.
 */
#include "conversion/titles/edit_store.hpp"

#include "base/file_system.hpp"
#include "base/files.hpp"
#include "base/replace_file.hpp"

#include <optional>
#include <utility>

namespace calvaro {

namespace {

// The edits file is the user's: a file with several hard links is written in
// place, so that every name shows the new edits, and so is one in a folder
// that takes no new file.
constexpr ReplaceOptions kEditsFileReplacement{false, true, true};

}  // namespace

EditStore::EditStore(std::string path) : path_(std::move(path))
{
    load();
}

void EditStore::load()
{
    EditTable edits;
    // An unnamed or missing edits file gives an empty table; one that exists but cannot be read
    // throws a FileError.
    if (!path_.empty() && file_kind(path_) != FileKind::None) {
        std::string bytes;
        if (const int error = read_whole_file(path_, bytes, kMostEditsFileBytes))
            throw FileError("Cannot read the edits file " + in_quotes(path_) + ": " + reason(error));
        edits = parse_edits(bytes, path_);
    }
    edits_ = std::move(edits);
    used_ = 0;
    filter_.reset(edits_.size());
    for (const EditTable::Edit& edit : edits_)
        filter_.add(edit.key());
}

std::optional<std::string_view> EditStore::find(std::string_view original) const
{
    // A key the filter has never seen cannot be in the table, so most texts end here.
    if (!filter_.may_hold(original))
        return std::nullopt;
    if (const EditTable::Edit* edit = edits_.find(original))
        return edit->text();
    return std::nullopt;
}

std::optional<std::string_view> EditStore::use_found(std::string_view original)
{
    // Unlike find, this looks in the table directly; an edit adds to used_ only the first time it
    // serves a text.
    EditTable::Edit* edit = edits_.find(original);
    if (edit == nullptr)
        return std::nullopt;
    if (!edit->used) {
        edit->used = true;
        ++used_;
    }
    return edit->text();
}

bool EditStore::keep(std::string_view original, std::string_view text)
{
    // An empty answer is never stored and leaves table and file unchanged.
    if (text.empty())
        return false;
    const EditTable::Edit* was = edits_.find(original);
    // Remembered so that a failed save restores the old mark, and a key already counted is not
    // counted twice.
    const bool counted = was != nullptr && was->used;
    // The earlier edit's bytes stay in the table, to be given back on failure.
    const std::optional<std::string_view> was_text = was != nullptr ? std::optional(was->text()) : std::nullopt;
    edits_.set(original, text).used = true;
    try {
        save();
    } catch (...) {
        if (was_text)
            edits_.set(original, *was_text).used = counted;
        else
            edits_.erase(original);
        throw;
    }
    if (!counted)
        ++used_;
    // The filter only gains keys: a key that forget removes still passes it, and find then relies
    // on the table lookup.
    filter_.add(original);
    return true;
}

bool EditStore::forget(std::string_view original)
{
    const EditTable::Edit* edit = edits_.find(original);
    if (edit == nullptr)
        return false;
    const std::string_view text = edit->text();
    const bool counted = edit->used;
    edits_.erase(original);
    try {
        save();
    } catch (...) {
        edits_.set(original, text).used = counted;
        throw;
    }
    // used_ drops only for an edit that had served a text since counting started.
    if (counted)
        --used_;
    return true;
}

void EditStore::start_counting()
{
    for (EditTable::Edit& edit : edits_)
        edit.used = false;
    used_ = 0;
}

void EditStore::save() const
{
    if (path_.empty())
        throw FileError("Cannot store the edit: no edits file is named");
    try {
        FileReplacement file(file_system::native_path(path_), kEditsFileReplacement);
        file.write(format_edits(edits_));
        file.commit();
    } catch (const ReplaceError& error) {
        const char* what = error.step == ReplaceStep::Create    ? "Cannot create the edits file "
                           : error.step == ReplaceStep::Replace ? "Cannot replace the edits file "
                                                                : "Cannot write the edits file ";
        throw FileError(what + in_quotes(path_) + ": " + reason(error.error));
    }
}

}  // namespace calvaro
