/*
 * Chooses which member of an archive holds the history, then serves its bytes through the one
 * ArchiveReader kept in reader_. The constructor sends a .gz to its single stream, a listed
 * archive to choose_listed and any other to choose_streamed. choose_listed lists every member on a
 * first pass and walks a second pass to the chosen index; choose_streamed takes the first member
 * is_streamed_choice accepts. Both end in take, which sets name_ and checks the member before read
 * is called, and every reader call goes through reading, so an ArchiveFault becomes a FileError
 * naming the archive or member.
 */
#include "conversion/history/archive/archive_source.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_reasons.hpp"

#include <utility>
#include <vector>

namespace calvaro {

namespace {

// Runs a step of the reader; its fault becomes a file error naming what was read.
template <class Step>
auto reading(const std::string& named, Step step)
{
    try {
        return step();
    } catch (const ArchiveFault& fault) {
        throw FileError(cannot_read_history(named, printable(fault.what())));
    }
}

}  // namespace

std::string cannot_read_history(const std::string& named, const std::string& why)
{
    return "Cannot read the history file " + in_quotes(named) + ": " + why;
}

ArchiveSource::ArchiveSource(std::string archive, ArchiveForm form, bool listed,
                             const std::optional<std::string>& wanted, const ArchivePasses& passes, bool piped)
    : archive_(std::move(archive)), name_(archive_)
{
    if (form == ArchiveForm::Gzip) {
        if (wanted)
            throw MemberNotApplicable(member_not_applicable(archive_, form));
        // Its one stream is the history, named by the file alone.
        reader_ = reading(archive_, passes);
        ArchiveMember member;
        // The one member only shows that a stream exists; take is not called, so name_ stays the
        // file's own name.
        if (!reading(archive_, [this, &member] { return reader_->next_member(member); }))
            fail(archive_, "it holds no compressed stream");
        return;
    }
    if (form == ArchiveForm::SevenZip && !listed)
        fail(archive_, "a .7z archive must be read from a file");
    if (listed)
        choose_listed(wanted, passes);
    else
        choose_streamed(wanted, passes, piped);
}

void ArchiveSource::fail(const std::string& named, const std::string& why) const
{
    throw FileError(cannot_read_history(named, why));
}

void ArchiveSource::take(const ArchiveMember& member)
{
    name_ = member_display_name(archive_, member.name);
    if (member.encrypted)
        fail(name_, kEncrypted);
    reading(name_, [this] { reader_->check_member(); });
}

void ArchiveSource::choose_listed(const std::optional<std::string>& wanted, const ArchivePasses& passes)
{
    MemberChooser chooser(wanted);
    {
        // The listing reader lives only in this block, so it is freed before the second pass
        // starts.
        const std::unique_ptr<ArchiveReader> list = reading(archive_, passes);
        ArchiveMember member;
        while (reading(archive_, [&] { return list->next_member(member); })) {
            // Checked before adding, so exactly kMostArchiveMembers members are accepted and one
            // more is refused.
            if (chooser.count() == kMostArchiveMembers)
                fail(archive_, kTooManyMembers);
            chooser.add(member);
        }
    }
    const MemberChoice choice = chooser.choice();
    if (!choice.index)
        fail(archive_, choice.reason);

    reader_ = reading(archive_, passes);
    ArchiveMember member;
    // The loop runs index + 1 times so that member ends as the chosen one; for index 2,
    // next_member is called three times.
    for (std::size_t i = 0; i <= *choice.index; ++i)
        if (!reading(archive_, [&] { return reader_->next_member(member); }))
            fail(archive_, "it ended early when it was read again");
    // Comparing names catches a file whose members differ between the two passes.
    if (member.name != choice.name)
        fail(archive_, "its members changed while it was read");
    take(member);
}

void ArchiveSource::choose_streamed(const std::optional<std::string>& wanted, const ArchivePasses& passes, bool piped)
{
    reader_ = reading(archive_, passes);
    std::vector<ArchiveMember> seen;
    std::size_t more = 0;
    std::size_t count = 0;
    ArchiveMember member;
    while (reading(archive_, [&] { return reader_->next_member(member); })) {
        // The count is compared before it grows, so the member after kMostArchiveMembers is
        // refused even if it would have been chosen.
        if (count++ == kMostArchiveMembers)
            fail(archive_, kTooManyMembers);
        if (is_streamed_choice(member, wanted)) {
            take(member);
            return;
        }
        // Folders never enter seen, the sample for the failure message; past kListedMembers only
        // their number is kept in more.
        if (member.folder)
            continue;
        if (seen.size() < kListedMembers)
            seen.push_back(member);
        else
            ++more;
    }
    fail(archive_, no_streamed_choice_reason(seen, more, wanted, piped));
}

std::size_t ArchiveSource::read(char* buffer, std::size_t size)
{
    return reading(
        name_, [&] { return reader_->read(buffer, size); });
}

}  // namespace calvaro
