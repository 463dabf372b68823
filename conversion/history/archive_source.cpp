/*
 * Opens the history inside an archive through readers made by passes, leaving reader_ at the
 * chosen member so that read yields its bytes. A gzip file's one stream is taken as it is. A
 * listed archive is read twice, once to list every member and choose one, then again to step to
 * that index. A streamed archive is read once, taking the first member that fits. Reader faults
 * and refusals are thrown as a FileError naming the archive, or the archive and member once one is
 * taken.
 */
#include "conversion/history/archive_source.hpp"

#include "base/file_error.hpp"
#include "conversion/history/archive_reasons.hpp"

#include <utility>
#include <vector>

namespace calvaro {

namespace {

// Runs a step of the reader; its fault becomes a file error naming what was read.
template <class Step>
auto reading(const std::string& named, Step step)
{
    // The step's result passes through, so this wraps both making a reader from passes and each
    // next_member; only ArchiveFault becomes a FileError, other exceptions go on unchanged.
    try {
        return step();
    } catch (const ArchiveFault& fault) {
        throw FileError("Cannot read the history file " + in_quotes(named) + ": " + fault.what());
    }
}

}  // namespace

ArchiveSource::ArchiveSource(std::string archive, ArchiveForm form, bool listed,
                             const std::optional<std::string>& wanted, const ArchivePasses& passes)
    : archive_(std::move(archive)), name_(archive_)
{
    if (form == ArchiveForm::Gzip) {
        if (wanted)
            throw MemberNotApplicable(member_not_applicable(archive_, form));
        // Its one stream is the history, named by the file alone.
        reader_ = reading(archive_, passes);
        ArchiveMember member;
        // A stream that yields no member is refused; name_ stays the archive's path, since a gzip
        // stream's member name is not used.
        if (!reading(archive_, [this, &member] { return reader_->next_member(member); }))
            fail(archive_, "it holds no compressed stream");
        return;
    }
    // A .7z cannot be chosen from in one pass, so one from a pipe is refused before any reader is
    // made.
    if (form == ArchiveForm::SevenZip && !listed)
        fail(archive_, "a .7z archive must be read from a file");
    if (listed)
        choose_listed(wanted, passes);
    else
        choose_streamed(wanted, passes);
}

void ArchiveSource::fail(const std::string& named, const std::string& why) const
{
    throw FileError("Cannot read the history file " + in_quotes(named) + ": " + why);
}

void ArchiveSource::take(const ArchiveMember& member)
{
    // name_ is set before the encryption check, so that refusal and every later read fault name
    // the member.
    name_ = member_display_name(archive_, member.name);
    if (member.encrypted)
        fail(name_, kEncrypted);
}

void ArchiveSource::choose_listed(const std::optional<std::string>& wanted, const ArchivePasses& passes)
{
    std::vector<ArchiveMember> members;
    {
        // This listing reader lives only in this block and is gone before the second reader is
        // made.
        const std::unique_ptr<ArchiveReader> list = reading(archive_, passes);
        ArchiveMember member;
        while (reading(archive_, [&] { return list->next_member(member); }))
            members.push_back(member);
    }
    const MemberChoice choice = choose_member(members, wanted);
    if (!choice.index)
        fail(archive_, choice.reason);

    // A fresh reader is stepped index + 1 times to stand on the chosen member; comparing its name
    // with the listing catches an archive that changed between the two passes.
    reader_ = reading(archive_, passes);
    ArchiveMember member;
    for (std::size_t i = 0; i <= *choice.index; ++i)
        if (!reading(archive_, [&] { return reader_->next_member(member); }))
            fail(archive_, "it ended early when it was read again");
    if (member.name != members[*choice.index].name)
        fail(archive_, "its members changed while it was read");
    take(member);
}

void ArchiveSource::choose_streamed(const std::optional<std::string>& wanted, const ArchivePasses& passes)
{
    reader_ = reading(archive_, passes);
    std::vector<ArchiveMember> seen;
    std::size_t more = 0;
    ArchiveMember member;
    while (reading(archive_, [&] { return reader_->next_member(member); })) {
        if (is_streamed_choice(member, wanted)) {
            take(member);
            return;
        }
        if (member.folder)
            continue;
        // Files beyond kListedMembers are only counted, so the message stays short however many
        // members a pipe carries.
        if (seen.size() < kListedMembers)
            seen.push_back(member);
        else
            ++more;
    }
    fail(archive_, no_streamed_choice_reason(seen, more, wanted));
}

std::size_t ArchiveSource::read(char* buffer, std::size_t size)
{
    // Faults name name_, which is the member once take has run.
    return reading(
        name_, [&] { return reader_->read(buffer, size); });
}

}  // namespace calvaro
