#include "base/replace_file.hpp"

#include "base/temporary_path.hpp"

#include <cerrno>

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
    const file_system::Kind kind = file_system::kind_of(target_);
    switch (kind) {
    case file_system::Kind::Folder: throw ReplaceError(ReplaceStep::Write, EISDIR);
    case file_system::Kind::Stream:
    case file_system::Kind::Special:
        if (!options.in_place_for_streams)
            throw ReplaceError(ReplaceStep::Write, EINVAL);
        open_in_place();
        return;
    case file_system::Kind::None:
    case file_system::Kind::Regular: break;
    }

    const bool exists = kind == file_system::Kind::Regular;
    if (exists) {
        // A file that the user may not write is not replaced behind their back.
        if (const int error = file_system::write_permission_error(target_))
            throw ReplaceError(ReplaceStep::Write, error);
        const auto identity = file_system::identity_of(target_);
        if (options.in_place_for_hard_links && identity && identity->links > 1) {
            open_in_place();
            return;
        }
    }
    int error = 0;
    if (!create_temporary(exists, error)) {
        if (!exists)
            throw ReplaceError(ReplaceStep::Create, error);
        if (!options.in_place_without_temporary)
            throw ReplaceError(ReplaceStep::Write, error);
        open_in_place();
        return;
    }
    if (exists)
        file_system::take_owner_and_mode(fd_, target_);
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::open_in_place()
{
    if (const int error = file_system::open_for_writing(target_, fd_))
        throw ReplaceError(ReplaceStep::Open, error);
}

bool FileReplacement::create_temporary(bool replacing, int& error)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        drop_temporary_name();
        temporary_ = temporary_path_beside(target_);
        // Named before it exists, so that a stop cannot come between its making
        // and the moment it can be removed.
        set_pending_temporary_file(temporary_.c_str());
        // A file being replaced may hold what others must not read: the new one is
        // private until it takes the old one's permissions.
        error = file_system::create_new(temporary_, replacing, fd_);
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
    if (const int error = file_system::write_all(fd_, bytes))
        throw ReplaceError(ReplaceStep::Write, error);
}

void FileReplacement::commit()
{
    const file_system::Descriptor fd = fd_;
    fd_ = -1;
    if (temporary_.empty()) {
        // Written in place: nothing to put on the disk before a move.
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
