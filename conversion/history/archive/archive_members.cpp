/*
 * Tells from first bytes and member names alone what an archived history is and which member to
 * read. archive_form_of recognises the form by its signature. MemberChooser takes members one at a
 * time in archive order and records, for each rule (exact wanted name, history.xml, history.dat,
 * an .xml or .dat extension), how many fit and the first ten. choice then applies the rules in
 * that order: it picks a sole fit or builds a refusal reason that lists names. For archives read
 * only from their start, is_streamed_choice and no_streamed_choice_reason decide and explain
 * without a full listing.
 */
#include "conversion/history/archive/archive_members.hpp"

#include "base/file_error.hpp"
#include "base/text.hpp"

namespace calvaro {

namespace {

constexpr std::string_view kHistoryXml = "history.xml";
constexpr std::string_view kHistoryDat = "history.dat";
constexpr std::string_view kMemberHint = "; name the one to read with calvaro-cli --member";

std::string_view file_name_of(std::string_view name)
{
    // Both separators count, so "data/History.XML" and "data\\History.XML" each give
    // "History.XML", which file_name_is then matches in any letter case.
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool file_name_is(std::string_view name, std::string_view wanted)
{
    return equal_ignoring_case(file_name_of(name), wanted);
}

bool has_history_extension(std::string_view name)
{
    constexpr std::size_t kExtension = 4;
    // A name shorter than four characters cannot end in ".xml" or ".dat", and this check also
    // keeps substr in range; ".xml" alone still counts.
    if (name.size() < kExtension)
        return false;
    const std::string_view extension = name.substr(name.size() - kExtension);
    return equal_ignoring_case(extension, ".xml") || equal_ignoring_case(extension, ".dat");
}

// "a, b and c", at most kListedMembers names, each made printable, then "and N more".
std::string listed(const std::vector<std::string_view>& names, std::size_t more = 0)
{
    const std::size_t shown = std::min(names.size(), kListedMembers);
    // Names past the first ten are added to what the caller counted. For example, 12 names with
    // more = 5 show 10 names and then "and 7 more".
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

// "; its files: a, b and c", or that it holds none.
std::string files_held(const std::vector<std::string_view>& names, std::size_t more = 0)
{
    if (names.empty() && more == 0)
        return "; it holds no file at all";
    return "; its files: " + listed(names, more);
}

MemberChoice refused(std::string reason)
{
    return {std::nullopt, {}, std::move(reason)};
}

}  // namespace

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

void MemberChooser::Fits::add(std::size_t index, const std::string& name)
{
    // Only the first kListedMembers fits are kept, each with its index, while count keeps
    // counting, so memory stays bounded however many members match.
    if (first.size() < kListedMembers)
        first.emplace_back(index, name);
    ++count;
}

std::vector<std::string_view> MemberChooser::Fits::names() const
{
    std::vector<std::string_view> names;
    for (const auto& [index, name] : first)
        names.push_back(name);
    return names;
}

MemberChooser::MemberChooser(std::optional<std::string> wanted) : wanted_(std::move(wanted))
{}

void MemberChooser::add(const ArchiveMember& member)
{
    // The index counts every member, folders included, so it is the member's position in the
    // archive's order.
    const std::size_t index = count_++;
    if (member.folder)
        return;
    files_.add(index, member.name);
    // With a wanted name, only an exact, case-sensitive match of the full name counts, and the
    // history-name rules are not applied.
    if (wanted_) {
        if (member.name == *wanted_)
            named_.add(index, member.name);
        return;
    }
    if (file_name_is(member.name, kHistoryXml))
        xml_.add(index, member.name);
    if (file_name_is(member.name, kHistoryDat))
        dat_.add(index, member.name);
    // A history.xml also fits the extension rule; choice looks at extension_ only when neither
    // xml_ nor dat_ has a fit.
    if (has_history_extension(member.name))
        extension_.add(index, member.name);
}

MemberChoice MemberChooser::choice() const
{
    const auto only = [](const Fits& fits) {
        // Used only on a Fits whose count is 1, so first holds exactly that one member.
        return MemberChoice{fits.first.front().first, fits.first.front().second, {}};
    };
    const auto names = [](const Fits& fits) { return listed(fits.names(), fits.count - fits.first.size()); };
    const std::string held = files_held(files_.names(), files_.count - files_.first.size());
    if (wanted_) {
        if (named_.count == 1)
            return only(named_);
        if (named_.count == 0)
            return refused("it holds no member named " + in_quotes(*wanted_) + held);
        return refused("it holds " + std::to_string(named_.count) + " members named " + in_quotes(*wanted_) +
                       ", which --member cannot tell apart");
    }
    // history.xml is tried before history.dat. One history.xml wins even beside several
    // history.dat files, but two history.xml files are refused before history.dat is looked at.
    for (const auto& [fits, history] :
         {std::pair<const Fits&, std::string_view>{xml_, kHistoryXml}, {dat_, kHistoryDat}}) {
        if (fits.count == 1)
            return only(fits);
        if (fits.count > 1)
            return refused("it holds more than one " + std::string(history) + ": " + names(fits) +
                           std::string(kMemberHint));
    }
    if (extension_.count == 1)
        return only(extension_);
    if (extension_.count > 1)
        return refused("it holds no history.xml or history.dat, and more than one .xml or .dat file: " +
                       names(extension_) + std::string(kMemberHint));
    // Reached when no member fits any rule; held lists the files found, or says there were none.
    return refused("it holds no history file (history.xml, history.dat or another .xml or .dat file)" + held);
}

MemberChoice choose_member(const std::vector<ArchiveMember>& members, const std::optional<std::string>& wanted)
{
    MemberChooser chooser(wanted);
    for (const ArchiveMember& member : members)
        chooser.add(member);
    return chooser.choice();
}

bool is_streamed_choice(const ArchiveMember& member, const std::optional<std::string>& wanted)
{
    if (member.folder)
        return false;
    // A wanted name is matched against the full name; otherwise only the file name after the last
    // separator is checked. Unlike MemberChooser, no other .xml or .dat name is taken here.
    return wanted ? member.name == *wanted : is_history_file_name(member.name);
}

std::string no_streamed_choice_reason(const std::vector<ArchiveMember>& seen, std::size_t more,
                                      const std::optional<std::string>& wanted, bool piped)
{
    std::vector<std::string_view> names;
    for (const ArchiveMember& member : seen)
        if (!member.folder)
            names.push_back(member.name);
    if (wanted)
        return "it holds no member named " + in_quotes(*wanted) + files_held(names, more);
    if (names.empty() && more == 0)
        return "it holds no file at all";
    // The reason says that only history.xml or history.dat can be read this way, and why the
    // archive was read from its start.
    return std::string("it holds no history.xml or history.dat, the only members read ") +
           (piped ? "from a pipe" : "from a .zip archive without its central directory") + files_held(names, more);
}

}  // namespace calvaro
