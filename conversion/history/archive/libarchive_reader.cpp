/*
 * Adapts libarchive to ArchiveReader for .zip and .7z archives. Each LibarchiveReader opens its
 * own archive handle over a Feed, whose callbacks draw bytes from the seekable file when listed or
 * from the stream otherwise. Exceptions thrown in those callbacks are caught there and parked in
 * the Feed; after each libarchive call, check rethrows a parked one first, and otherwise maps
 * libarchive's error text through archive_reason. libarchive_passes makes a fresh reader for each
 * pass, any number over a listed file but only one over a stream.
 */
#include "conversion/history/archive/libarchive_reader.hpp"

#include "base/files.hpp"
#include "conversion/history/archive/archive_locale.hpp"
#include "conversion/history/archive/archive_reasons.hpp"
#include "conversion/history/archive/zip_headers.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace calvaro {

namespace {

// What libarchive reads: a seekable file, or a stream; and a fault of either,
// kept to be thrown again once libarchive has returned, since an exception may
// not pass through its C code.
struct Feed {
    Feed(InputFile* file, ByteSource& bytes) : file(file), bytes(bytes) {}

    InputFile* file;  // a seekable file, or nothing
    ByteSource& bytes;
    // read_bytes hands libarchive a pointer into this buffer, refilled on each read callback.
    std::vector<char> buffer = std::vector<char>(64 * 1024);
    std::exception_ptr fault;
};

// Being noexcept and returning failure keeps every exception out of libarchive's C frames; failure
// has step's own return type, such as ARCHIVE_FATAL as la_ssize_t.
template <class Step>
auto kept_fault(Feed& feed, Step step, decltype(step()) failure) noexcept
{
    try {
        return step();
    } catch (...) {
        feed.fault = std::current_exception();
        return failure;
    }
}

la_ssize_t read_bytes(struct archive*, void* data, const void** buffer)
{
    Feed& feed = *static_cast<Feed*>(data);
    *buffer = feed.buffer.data();
    // A byte count of 0 from the source tells libarchive its input has ended.
    return kept_fault(
        feed, [&feed] { return static_cast<la_ssize_t>(feed.bytes.read(feed.buffer.data(), feed.buffer.size())); },
        la_ssize_t{ARCHIVE_FATAL});
}

la_int64_t seek_bytes(struct archive*, void* data, la_int64_t offset, int whence)
{
    Feed& feed = *static_cast<Feed*>(data);
    // The seek and skip callbacks are set only for a seekable file, so feed.file is not null here.
    return kept_fault(
        feed, [&feed, offset, whence]() -> la_int64_t { return feed.file->seek(offset, whence); },
        la_int64_t{ARCHIVE_FATAL});
}

la_int64_t skip_bytes(struct archive*, void* data, la_int64_t request)
{
    Feed& feed = *static_cast<Feed*>(data);
    return kept_fault(
        feed,
        [&feed, request]() -> la_int64_t {
            // libarchive is told how far the position actually moved, measured before and after
            // the seek, rather than the request itself.
            const std::int64_t from = feed.file->seek(0, SEEK_CUR);
            return feed.file->seek(request, SEEK_CUR) - from;
        },
        la_int64_t{ARCHIVE_FATAL});
}

class LibarchiveReader final : public ArchiveReader {
public:
    // archive_ takes owned_.get(), which relies on its being declared after owned_, since members
    // are initialized in declaration order.
    LibarchiveReader(ArchiveForm form, InputFile& file, bool listed, ByteSource& stream)
        : feed_(listed ? &file : nullptr, listed ? file : stream), form_(form), file_(file),
          owned_(archive_read_new(), archive_read_free), archive_(owned_.get())
    {
        InputFile* const seekable_file = listed ? &file : nullptr;
        if (archive_ == nullptr)
            throw std::bad_alloc();
        const ArchiveNameLocale names;
        switch (form) {
        case ArchiveForm::Zip: archive_read_support_format_zip(archive_); break;
        case ArchiveForm::SevenZip: archive_read_support_format_7zip(archive_); break;
        case ArchiveForm::Gzip:
        case ArchiveForm::None: break;
        }
        // Each listed pass starts from the file's start, even after an earlier pass moved it.
        if (seekable_file != nullptr)
            seekable_file->seek(0, SEEK_SET);
        archive_read_set_callback_data(archive_, &feed_);
        archive_read_set_read_callback(archive_, read_bytes);
        if (seekable_file != nullptr) {
            archive_read_set_seek_callback(archive_, seek_bytes);
            archive_read_set_skip_callback(archive_, skip_bytes);
        }
        // Opening already reads through the callbacks, so a fault of the file surfaces here
        // through check.
        check(archive_read_open1(archive_));
    }

    bool next_member(ArchiveMember& member) override
    {
        const ArchiveNameLocale names;
        struct archive_entry* entry = nullptr;
        const int status = archive_read_next_header(archive_, &entry);
        if (status == ARCHIVE_EOF)
            return false;
        if (status != ARCHIVE_WARN)  // a warning is about the name, which may then show as "?"
            check(status);
        const char* name = archive_entry_pathname_utf8(entry);
        member.name = name != nullptr ? member_name_text(name) : "?";
        member.folder = archive_entry_filetype(entry) == AE_IFDIR;
        member.encrypted = archive_entry_is_encrypted(entry) != 0;
        // Kept for check_member, which checks only regular .zip members.
        regular_ = archive_entry_filetype(entry) == AE_IFREG;
        return true;
    }

    // libarchive unpacks only a regular file's data, and names the method of
    // a .zip member once it has read its local header; the member's data
    // starts where libarchive then stands.
    void check_member() override
    {
        if (form_ != ArchiveForm::Zip || !regular_)
            return;
        std::optional<std::string> first_bytes;
        // Without a seekable file first_bytes stays empty, and zip_member_refusal has only the
        // format name to go by.
        if (file_.seekable())
            first_bytes = bytes_at(file_, archive_filter_bytes(archive_, 0), kZipPropertyBytes);
        const char* format = archive_format_name(archive_);
        if (auto refusal = zip_member_refusal(format != nullptr ? format : "", first_bytes))
            throw ArchiveFault(*refusal);
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const la_ssize_t n = archive_read_data(archive_, buffer, size);
        // A negative count is a libarchive status for check; any other count is treated as OK,
        // though a parked file fault still rethrows.
        check(n < 0 ? static_cast<int>(n) : ARCHIVE_OK);
        return static_cast<std::size_t>(n);
    }

private:
    // A failed step throws the file's own fault, or else libarchive's reason.
    void check(int status)
    {
        // A parked fault wins even when status is OK, and exchange clears it so it is thrown only
        // once.
        if (feed_.fault)
            std::rethrow_exception(std::exchange(feed_.fault, nullptr));
        if (status == ARCHIVE_OK)
            return;
        const char* words = archive_error_string(archive_);
        throw ArchiveFault(archive_reason(words != nullptr ? words : ""));
    }

    Feed feed_;
    ArchiveForm form_;
    InputFile& file_;
    bool regular_ = false;
    std::unique_ptr<struct archive, int (*)(struct archive*)> owned_;
    struct archive* archive_;
};

}  // namespace

ArchivePasses libarchive_passes(ArchiveForm form, InputFile& file, bool listed, ByteSource& stream)
{
    return [form, &file, listed, &stream, passes = 0]() mutable -> std::unique_ptr<ArchiveReader> {
        // Only unlisted passes are counted: a second one would need the stream from its start
        // again.
        if (!listed && passes++ > 0)
            throw ArchiveFault("it cannot be read twice as a stream");
        return std::make_unique<LibarchiveReader>(form, file, listed, stream);
    };
}

}  // namespace calvaro
