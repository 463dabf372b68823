#include "base/replace_file.hpp"

#include "base/temporary_path.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace fs = std::filesystem;

namespace calvaro {

namespace {

// How many fresh names are tried when one is taken already.
constexpr int kTemporaryNameAttempts = 100;

}  // namespace

FileReplacement::FileReplacement(fs::path target, ReplaceOptions options) : target_(std::move(target))
{
    if (const int error = file_system::resolve_links(target_))
        throw ReplaceError(ReplaceStep::Write, error);
    const FileKind kind = file_system::kind_of(target_);
    switch (kind) {
    case FileKind::Folder: throw ReplaceError(ReplaceStep::Write, EISDIR);
    case FileKind::Stream:
    case FileKind::Special:
        if (!options.in_place_for_streams)
            throw ReplaceError(ReplaceStep::Write, EINVAL);
        open_stream();
        return;
    case FileKind::None:
    case FileKind::Regular: break;
    }

    const bool exists = kind == FileKind::Regular;
    if (exists) {
        // A file that the user may not write is not replaced behind their back.
        if (const int error = file_system::write_permission_error(target_))
            throw ReplaceError(ReplaceStep::Write, error);
        const auto identity = file_system::identity_of(target_);
        if (options.in_place_for_hard_links && identity && identity->links > 1) {
            way_ = Way::InPlace;
            return;
        }
    }
    int error = 0;
    if (!create_temporary(target_.parent_path(), exists, error)) {
        if (!exists)
            throw ReplaceError(ReplaceStep::Create, error);
        if (!options.in_place_without_temporary)
            throw ReplaceError(ReplaceStep::Write, error);
        way_ = Way::InPlace;
        return;
    }
    if (exists)
        file_system::take_owner_and_mode(fd_, target_);
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::open_stream()
{
    way_ = Way::Stream;
    if (const int error = file_system::open_for_writing(target_, fd_))
        throw ReplaceError(ReplaceStep::Open, error);
}

bool FileReplacement::create_temporary(const fs::path& folder, bool private_file, int& error)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        drop_temporary_name();
        temporary_ = temporary_path_in(folder, target_);
        // Named before it exists, so that a stop cannot come between its making
        // and the moment it can be removed.
        set_pending_temporary_file(temporary_.c_str());
        // A file being replaced may hold what others must not read: the new one is
        // private until it takes the old one's permissions.
        error = file_system::create_new(temporary_, private_file, fd_);
        if (error == 0)
            return true;
        if (error != EEXIST)
            break;
    }
    drop_temporary_name();
    return false;
}

void FileReplacement::write(std::string_view bytes)
{
    if (way_ == Way::InPlace) {
        hold(bytes);
        return;
    }
    if (const int error = file_system::write_all(fd_, bytes))
        throw ReplaceError(ReplaceStep::Write, error);
}

// The new contents of a write in place stay in memory while they fit; past
// that, they and all that follows go to a file in the system's temporary
// folder, which others share: it is made readable by its owner alone.
void FileReplacement::hold(std::string_view bytes)
{
    if (fd_ < 0) {
        const std::size_t size = held_.size() + bytes.size();
        if (size <= kMostHeldInMemory) {
            // Grown by doubling, but never past the most held.
            if (size > held_.capacity())
                held_.reserve(std::min(kMostHeldInMemory, std::max(size, 2 * held_.capacity())));
            held_.append(bytes);
            return;
        }
        const fs::path folder = file_system::temporary_folder();
        int error = folder.empty() ? ENOENT : 0;
        if (error != 0 || !create_temporary(folder, true, error))
            throw ReplaceError(ReplaceStep::Hold, error);
        if (const int held_error = file_system::write_all(fd_, held_))
            throw ReplaceError(ReplaceStep::Hold, held_error);
        std::string().swap(held_);
    }
    if (const int error = file_system::write_all(fd_, bytes))
        throw ReplaceError(ReplaceStep::Hold, error);
}

void FileReplacement::commit()
{
    if (way_ == Way::InPlace) {
        copy_into_place();
        return;
    }
    const file_system::Descriptor fd = fd_;
    fd_ = -1;
    if (way_ == Way::Stream) {
        // Written as it came: nothing to put on the disk before a move.
        if (const int error = file_system::close(fd))
            throw ReplaceError(ReplaceStep::Close, error);
        return;
    }
    // The new contents are on the disk before they take the old ones' place, so
    // that a crash cannot leave an empty file where the old one stood.
    if (const int error = file_system::sync(fd)) {
        file_system::close(fd);
        throw ReplaceError(ReplaceStep::Write, error);
    }
    if (const int error = file_system::close(fd))
        throw ReplaceError(ReplaceStep::Close, error);
    if (const int error = file_system::replace(temporary_, target_))
        throw ReplaceError(ReplaceStep::Replace, error);
    drop_temporary_name();
    file_system::sync_folder(target_.parent_path());
}

// The held contents replace the file's own, through the file itself, so that
// every hard link shows them and no new file is needed in its folder. The file
// is emptied only now, when the whole of the new contents is known.
void FileReplacement::copy_into_place()
{
    constexpr std::size_t kCopyBlock = 256 * 1024;
    std::int64_t at = 0;
    if (fd_ >= 0)
        if (const int error = file_system::seek(fd_, 0, SEEK_SET, at))
            throw ReplaceError(ReplaceStep::Hold, error);
    file_system::Descriptor out = -1;
    if (const int error = file_system::open_for_writing(target_, out))
        throw ReplaceError(ReplaceStep::Open, error);
    ReplaceStep step = ReplaceStep::Write;
    int error = 0;
    if (fd_ < 0) {
        error = file_system::write_all(out, held_);
    } else {
        std::string block(kCopyBlock, '\0');
        for (;;) {
            std::size_t got = 0;
            if ((error = file_system::read_some(fd_, block.data(), block.size(), got)) != 0) {
                step = ReplaceStep::Hold;
                break;
            }
            if (got == 0 || (error = file_system::write_all(out, std::string_view(block).substr(0, got))) != 0)
                break;
        }
    }
    if (error == 0)
        error = file_system::sync(out);
    const int close_error = file_system::close(out);
    if (error != 0)
        throw ReplaceError(step, error);
    if (close_error != 0)
        throw ReplaceError(ReplaceStep::Close, close_error);
    discard();
}

void FileReplacement::drop_temporary_name() noexcept
{
    withdraw_pending_temporary_file(temporary_.c_str());
    temporary_.clear();
}

void FileReplacement::discard() noexcept
{
    if (fd_ >= 0)
        file_system::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        file_system::remove(temporary_);
        drop_temporary_name();
    }
    std::string().swap(held_);
}

bool replace_file(const fs::path& file, std::string_view bytes, ReplaceOptions options)
{
    if (file.empty())
        return false;
    try {
        FileReplacement replacement(file, options);
        replacement.write(bytes);
        replacement.commit();
        return true;
    } catch (const ReplaceError&) {
        return false;
    }
}

}  // namespace calvaro
