#include "conversion/history/history_input.hpp"

#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/archive/gzip_reader.hpp"
#include "conversion/history/archive/libarchive_reader.hpp"
#include "conversion/history/archive/sevenzip_headers.hpp"
#include "conversion/history/archive/zip_headers.hpp"

#include <cstdio>
#include <utility>

namespace calvaro {

HistoryInput::HistoryInput(const std::string& path, InputOptions options, const std::optional<std::string>& member)
    : file_(path, options), name_(path)
{
    // The first bytes tell the form; a stream may hand them out a few at a time.
    std::string head(kArchiveSignatureSize, '\0');
    head.resize(read_fully(file_, head.data(), head.size()));
    const ArchiveForm form = archive_form_of(head);
    // A file can be read again from its start; a stream, standard input too,
    // is read once, its first bytes handed out again before the rest.
    const bool seekable = file_.seekable();
    if (form == ArchiveForm::None) {
        if (member)
            throw MemberNotApplicable(member_not_applicable(path, form));
        // A plain file is then read just as if its first bytes had not been.
        if (seekable)
            file_.seek(0, SEEK_SET);
        else
            bytes_ = std::make_unique<PrefixedSource>(std::move(head), file_);
        return;
    }
    bytes_ = std::make_unique<PrefixedSource>(std::move(head), file_);
    // An archive in a file has its members listed before one is read; one in
    // a stream is read once from its start, and never waited on to its end.
    // So is a .zip file without a central directory, which cannot be listed.
    // A .zip's directory is counted before libarchive reads it, since
    // libarchive keeps every member's entry.
    bool listed = seekable;
    if (form == ArchiveForm::Zip && seekable) {
        const std::optional<ZipDirectory> directory = zip_directory(file_, kMostArchiveMembers);
        if (!directory)
            listed = false;
        else if (directory->members > kMostArchiveMembers)
            throw FileError(cannot_read_history(path, kTooManyMembers));
        else if (directory->lzma_link)
            throw FileError(cannot_read_history(path, kLzmaLink));
    }
    // What a .7z's headers claim is checked once, before libarchive reads them.
    if (form == ArchiveForm::SevenZip && seekable) {
        try {
            check_sevenzip_headers(file_);
        } catch (const ArchiveFault& fault) {
            throw FileError(cannot_read_history(path, fault.what()));
        }
    }
    const ArchivePasses passes =
        form == ArchiveForm::Gzip ? gzip_passes(*bytes_) : libarchive_passes(form, file_, listed, *bytes_);
    archive_ = std::make_unique<ArchiveSource>(path, form, listed, member, passes, !seekable);
    name_ = archive_->name();
}

HistoryInput::~HistoryInput() = default;

std::size_t HistoryInput::read(char* buffer, std::size_t size)
{
    if (archive_)
        return archive_->read(buffer, size);
    return bytes_ ? bytes_->read(buffer, size) : file_.read(buffer, size);
}

void HistoryInput::close()
{
    archive_.reset();
    file_.close();
}

}  // namespace calvaro
