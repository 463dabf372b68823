/*
 * Decides which member of an archive holds the history and words the messages when none or several
 * fit. archive_form_of tells the form from the first bytes. choose_member picks from a full
 * listing: an exact --member name first, or else a file named history.xml, then history.dat, then
 * a single .xml or .dat file. is_streamed_choice and no_streamed_choice_reason do the same for a
 * pipe, where only the first member that fits by exact name or history file name can be taken.
 * Folders are never candidates, and message lists are cut to kListedMembers names plus a count of
 * the rest.
 */
#include "conversion/history/archive_members.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"

namespace calvaro {

namespace {

constexpr std::string_view kHistoryXml = "history.xml";
constexpr std::string_view kHistoryDat = "history.dat";
constexpr std::string_view kMemberHint = "; name the one to read with calvaro-cli --member";

// The part after the last slash or backslash, so "a/b\history.xml" gives "history.xml"; a name
// with neither is its own file name.
std::string_view file_name_of(std::string_view name)
{
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// Case is ignored, so "logs/History.XML" fits history.xml.
bool file_name_is(std::string_view name, std::string_view wanted)
{
    return equal_ignoring_case(file_name_of(name), wanted);
}

// Only the last four bytes count, case ignored: "a.XML" fits, "a.xml.bak" does not, and a name of
// three bytes or fewer never does.
bool has_history_extension(std::string_view name)
{
    constexpr std::size_t kExtension = 4;
    if (name.size() < kExtension)
        return false;
    const std::string_view extension = name.substr(name.size() - kExtension);
    return equal_ignoring_case(extension, ".xml") || equal_ignoring_case(extension, ".dat");
}

// "a, b and c", at most kListedMembers names, each made printable, then "and N more".
std::string listed(const std::vector<std::string_view>& names, std::size_t more = 0)
{
    // Names past kListedMembers join the count given in more. With names a and b and more 2, the
    // second separator is ", " because more is not 0, giving "a, b and 2 more"; with more 0 it is
    // "a and b".
    const std::size_t shown = std::min(names.size(), kListedMembers);
    more += names.size() - shown;
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += i + 1 == shown && more == 0 ? " and " : ", ";
        append_printable(text, names[i]);
    }
    if (more > 0)
        text += " and " + std::to_string(more) + " more";
    return text;
}

std::vector<std::string_view> file_names(const std::vector<ArchiveMember>& members)
{
    std::vector<std::string_view> names;
    for (const ArchiveMember& member : members)
        if (!member.folder)
            names.push_back(member.name);
    return names;
}

// "; its files: a, b and c", or that it holds none.
std::string files_held(const std::vector<ArchiveMember>& members, std::size_t more = 0)
{
    const std::vector<std::string_view> names = file_names(members);
    // more counts files not in members (those past the list from a pipe), so with any of them the
    // archive is never called empty.
    if (names.empty() && more == 0)
        return "; it holds no file at all";
    return "; its files: " + listed(names, more);
}

// The members whose name fits, files only.
template <class Fits>
std::vector<std::size_t> members_where(const std::vector<ArchiveMember>& members, Fits fits)
{
    // Indices come back in archive order, so the first of several matches is the earliest member.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!members[i].folder && fits(members[i].name))
            found.push_back(i);
    return found;
}

std::vector<std::string_view> names_of(const std::vector<ArchiveMember>& members, const std::vector<std::size_t>& at)
{
    std::vector<std::string_view> names;
    for (const std::size_t i : at)
        names.push_back(members[i].name);
    return names;
}

MemberChoice chosen(std::size_t index)
{
    return {index, {}};
}

MemberChoice refused(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

}  // namespace

// A .zip with no member starts with its end record rather than a local header. Anything not
// recognised, text included, is read as a plain file.
ArchiveForm archive_form_of(std::string_view first_bytes)
{
    if (first_bytes.starts_with(std::string_view("PK\3\4", 4)) ||
        first_bytes.starts_with(std::string_view("PK\5\6", 4)))
        return ArchiveForm::Zip;
    if (first_bytes.starts_with("7z\xBC\xAF\x27\x1C"))
        return ArchiveForm::SevenZip;
    if (first_bytes.starts_with("\x1F\x8B"))
        return ArchiveForm::Gzip;
    return ArchiveForm::None;
}

std::string archive_form_name(ArchiveForm form)
{
    switch (form) {
    case ArchiveForm::Zip: return "a .zip archive";
    case ArchiveForm::SevenZip: return "a .7z archive";
    case ArchiveForm::Gzip: return "a .gz file";
    case ArchiveForm::None: break;
    }
    return "a plain file";
}

std::string member_not_applicable(const std::string& path, ArchiveForm form)
{
    return "--member names a member of a .zip or .7z archive, but the history file " + in_quotes(path) + " is " +
           archive_form_name(form);
}

std::string member_display_name(const std::string& archive, const std::string& member)
{
    return printable(archive) + ": " + printable(member);
}

bool is_history_file_name(std::string_view name)
{
    return file_name_is(name, kHistoryXml) || file_name_is(name, kHistoryDat);
}

MemberChoice choose_member(const std::vector<ArchiveMember>& members, const std::optional<std::string>& wanted)
{
    if (wanted) {
        // The whole path is compared exactly, case included; folders are skipped, and two files of
        // that name are refused rather than guessed.
        const auto named = members_where(members, [&wanted](std::string_view name) { return name == *wanted; });
        if (named.size() == 1)
            return chosen(named.front());
        if (named.empty())
            return refused("it holds no member named " + in_quotes(*wanted) + files_held(members));
        return refused("it holds " + std::to_string(named.size()) + " members named " + in_quotes(*wanted) +
                       ", which --member cannot tell apart");
    }
    // history.xml is sought before history.dat, so one history.xml is chosen even beside two
    // history.dat files; several of the same name are refused.
    for (const std::string_view history : {kHistoryXml, kHistoryDat}) {
        const auto named =
            members_where(members, [history](std::string_view name) { return file_name_is(name, history); });
        if (named.size() == 1)
            return chosen(named.front());
        if (named.size() > 1)
            return refused("it holds more than one " + std::string(history) + ": " + listed(names_of(members, named)) +
                           std::string(kMemberHint));
    }
    // Reached only when neither history name appears anywhere in the archive.
    const auto candidates = members_where(members, has_history_extension);
    if (candidates.size() == 1)
        return chosen(candidates.front());
    if (candidates.size() > 1)
        return refused("it holds no history.xml or history.dat, and more than one .xml or .dat file: " +
                       listed(names_of(members, candidates)) + std::string(kMemberHint));
    return refused("it holds no history file (history.xml, history.dat or another .xml or .dat file)" +
                   files_held(members));
}

// From a pipe each member is seen once, in order, and the caller takes the first that fits here;
// unlike choose_member there is no fallback to other .xml or .dat files.
bool is_streamed_choice(const ArchiveMember& member, const std::optional<std::string>& wanted)
{
    if (member.folder)
        return false;
    return wanted ? member.name == *wanted : is_history_file_name(member.name);
}

std::string no_streamed_choice_reason(const std::vector<ArchiveMember>& seen, std::size_t more,
                                      const std::optional<std::string>& wanted)
{
    if (wanted)
        return "it holds no member named " + in_quotes(*wanted) + files_held(seen, more);
    return "it holds no history.xml or history.dat, the only members read from a pipe" + files_held(seen, more);
}

}  // namespace calvaro
