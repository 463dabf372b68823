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
    if (path_.empty() || file_kind(path_) == FileKind::None) {
        edits_.clear();
        used_ = 0;
        return;
    }
    std::string bytes;
    if (const int error = read_whole_file(path_, bytes, kMostEditsFileBytes))
        throw FileError("Cannot read the edits file " + in_quotes(path_) + ": " +
                        (error == file_system::kNotARegularFile ? "it is not a regular file" : reason(error)));
    edits_ = parse_edits(bytes, path_);
    used_ = 0;
}

const std::string* EditStore::find(std::string_view original) const
{
    const auto at = edits_.find(original);
    return at != edits_.end() ? &at->second.text : nullptr;
}

const std::string* EditStore::use(std::string_view original)
{
    const auto at = edits_.find(original);
    if (at == edits_.end())
        return nullptr;
    if (!at->second.used) {
        at->second.used = true;
        ++used_;
    }
    return &at->second.text;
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
