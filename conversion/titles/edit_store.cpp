#include "conversion/titles/edit_store.hpp"

#include "base/file_system.hpp"
#include "base/files.hpp"
#include "base/replace_file.hpp"

#include <algorithm>
#include <bit>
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
    if (path_.empty() || file_kind(path_) == FileKind::None) {
        edits_.clear();
        used_ = 0;
        reindex();
        return;
    }
    std::string bytes;
    if (const int error = read_whole_file(path_, bytes, kMostEditsFileBytes))
        throw FileError("Cannot read the edits file " + in_quotes(path_) + ": " +
                        (error == file_system::kNotARegularFile ? "it is not a regular file" : reason(error)));
    edits_ = parse_edits(bytes, path_);
    used_ = 0;
    reindex();
}

void EditStore::reindex()
{
    filter_.reset(edits_.size());
    // At most half full, so that a probe ends soon.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(2 * edits_.size() + 2, 16)), Slot{});
    for (auto& edit : edits_)
        index(edit);
}

void EditStore::index(EditTable::value_type& edit)
{
    if (2 * (edits_.size() + 1) > slots_.size()) {
        reindex();  // which indexes edit too, being in edits_ already
        return;
    }
    filter_.add(edit.first);
    const std::uint64_t hash = whole_text_hash(edit.first);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        if (slots_[at].edit == nullptr || slots_[at].edit == &edit) {
            slots_[at] = Slot{hash, &edit};
            return;
        }
    }
}

EditTable::value_type* EditStore::find_edit(std::string_view original) const
{
    if (slots_.empty())
        return nullptr;
    const std::uint64_t hash = whole_text_hash(original);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].edit != nullptr; at = (at + 1) & mask)
        if (slots_[at].hash == hash && slots_[at].edit->first == original)
            return slots_[at].edit;
    return nullptr;
}

const std::string* EditStore::find(std::string_view original) const
{
    if (!filter_.may_hold(original))
        return nullptr;
    const EditTable::value_type* edit = find_edit(original);
    return edit != nullptr ? &edit->second.text : nullptr;
}

const std::string* EditStore::use_found(std::string_view original)
{
    EditTable::value_type* edit = find_edit(original);
    if (edit == nullptr)
        return nullptr;
    if (!edit->second.used) {
        edit->second.used = true;
        ++used_;
    }
    return &edit->second.text;
}

bool EditStore::keep(std::string_view original, std::string_view text)
{
    if (text.empty())
        return false;
    auto at = edits_.find(original);
    std::optional<EditText> was;
    if (at != edits_.end())
        was = at->second;
    else
        at = edits_.try_emplace(std::string(original)).first;
    const bool counted = at->second.used;
    at->second = EditText{std::string(text), true};
    try {
        save();
    } catch (...) {
        if (was)
            at->second = std::move(*was);
        else
            edits_.erase(at);
        throw;
    }
    if (!counted)
        ++used_;
    if (!was)
        index(*at);
    return true;
}

bool EditStore::forget(std::string_view original)
{
    const auto at = edits_.find(original);
    if (at == edits_.end())
        return false;
    EditTable::node_type node = edits_.extract(at);
    try {
        save();
    } catch (...) {
        edits_.insert(std::move(node));
        throw;
    }
    if (node.mapped().used)
        --used_;
    reindex();  // the slot held the node that is gone
    return true;
}

void EditStore::start_counting()
{
    for (auto& edit : edits_)
        edit.second.used = false;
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
