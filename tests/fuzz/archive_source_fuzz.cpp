// Fuzzes the glue around archives: the choice of the member, how messages name
// the archive and the member, and the hand-off of the member's bytes to the
// history.dat or history.xml source. The archive is a fake one (real archives,
// read by libarchive and zlib, are the history-input target's), built from the
// input:
//   byte 0: bits 0-1 the form (zip, 7z, gzip, zip), bit 2 read from a file
//           (members listed first) or a pipe, bit 3 a --member name is given,
//           bit 4 a damaged header, bit 5 damaged data, bits 6-7 the read size;
//   byte 1: where the header is damaged; byte 2: after how many bytes (x 16)
//           the data is;
//   then fields split by NUL bytes: the --member name when given, then for
//   each member a field of one flags byte (bit 0 a folder, bit 1 encrypted)
//   and its name, and a field of its bytes.
// The member read must be the one the rules choose, a run must see exactly its
// bytes, and every error must name the archive or one of its members.

#include "base/file_error.hpp"
#include "base/text.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/history_source.hpp"
#include "support/fake_archive.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using calvaro::ArchiveForm;
using calvaro::test::FakeArchive;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

constexpr std::string_view kArchive = "dl/history.zip";

// The rules again, written the plain way: ASCII letters are the only ones
// that can fold to the letters of "history.xml".
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string file_name(const std::string& name)
{
    const std::size_t at = name.find_last_of("/\\");
    return lower(at == std::string::npos ? name : name.substr(at + 1));
}

// The index of the member to read, when there is exactly one.
std::optional<std::size_t> expected_choice(const FakeArchive& archive, const std::optional<std::string>& wanted,
                                           bool listed)
{
    const auto& members = archive.members;
    const auto only = [&](auto fits) -> std::optional<std::optional<std::size_t>> {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!members[i].member.folder && fits(members[i].member.name))
                found.push_back(i);
        if (found.empty())
            return std::nullopt;  // the next rule decides
        return found.size() == 1 ? std::optional<std::size_t>(found[0]) : std::nullopt;
    };
    if (!listed) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto& m = members[i].member;
            const std::string name = file_name(m.name);
            if (!m.folder && (wanted ? m.name == *wanted : name == "history.xml" || name == "history.dat"))
                return i;
        }
        return std::nullopt;
    }
    if (wanted)
        return only([&](const std::string& name) { return name == *wanted; }).value_or(std::nullopt);
    for (const char* history : {"history.xml", "history.dat"})
        if (const auto found = only([&](const std::string& name) { return file_name(name) == history; }))
            return *found;
    return only([](const std::string& name) {
               const std::string end = lower(name.size() >= 4 ? name.substr(name.size() - 4) : "");
               return end == ".xml" || end == ".dat";
           })
        .value_or(std::nullopt);
}

// Every item a history source gives, as one text: its kind, the names, and
// for a biography its line (which only a biography item holds).
std::string items_of(calvaro::ByteSource& bytes, const std::string& name)
{
    const auto source = calvaro::open_history_source(bytes, calvaro::TextEncoding::Auto, name);
    calvaro::HistoryItem item;
    std::string seen;
    while (source->next(item)) {
        seen += static_cast<char>('0' + static_cast<int>(item.kind));
        for (const std::string_view n : item.names)
            seen.append(n).append(",");
        if (item.kind == calvaro::HistoryItem::Kind::Biography)
            seen.append("|").append(item.biography);
        seen += '\n';
    }
    return seen;
}

// Whether an error message names this in quotes, then gives its reason.
bool names(const std::string& message, const std::string& name)
{
    return message.starts_with("Cannot read the history file \"" + name + "\": ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t flags = data[0];
    const ArchiveForm form = (flags & 3) == 1   ? ArchiveForm::SevenZip
                             : (flags & 3) == 2 ? ArchiveForm::Gzip
                                                : ArchiveForm::Zip;
    const bool listed = (flags & 4) != 0;
    constexpr std::size_t kChunks[] = {1, 7, 4096, 65536};

    std::vector<std::string> fields;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    for (std::size_t at = 0;;) {
        const std::size_t end = rest.find('\0', at);
        fields.emplace_back(rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    std::optional<std::string> wanted;
    std::size_t next = 0;
    if ((flags & 8) != 0)
        wanted = fields[next++];
    FakeArchive archive;
    archive.chunk = kChunks[flags >> 6];
    for (; next < fields.size(); next += 2) {
        calvaro::test::FakeMember member;
        const std::string& head = fields[next];
        const unsigned char bits = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
        member.member = {head.empty() ? std::string() : head.substr(1), (bits & 1) != 0, (bits & 2) != 0};
        member.bytes = next + 1 < fields.size() ? fields[next + 1] : std::string();
        archive.members.push_back(std::move(member));
    }
    if ((flags & 16) != 0)
        archive.damaged_header = data[1] % (archive.members.size() + 1);
    if ((flags & 32) != 0)
        archive.damaged_data = std::size_t{data[2]} * 16;

    const std::string archive_name(kArchive);
    std::optional<std::size_t> read;  // the member whose bytes were read
    try {
        calvaro::ArchiveSource source(archive_name, form, listed, wanted, calvaro::test::fake_passes(archive));
        check(form != ArchiveForm::Gzip || !wanted, "a member was chosen in a .gz file");
        check(form != ArchiveForm::SevenZip || listed, "a .7z was read from a pipe");
        check(archive.passes == (listed && form != ArchiveForm::Gzip ? 2 : 1), "an unexpected number of passes");
        if (form == ArchiveForm::Gzip) {
            check(!archive.members.empty(), "a .gz file without its stream");
            check(source.name() == archive_name, "a .gz file named by more than itself");
            read = 0;
        } else {
            read = expected_choice(archive, wanted, listed);
            check(read.has_value(), "a member read where the rules choose none");
            // Names from the archive show printable.
            check(source.name() == archive_name + ": " + calvaro::printable(archive.members[*read].member.name),
                  "the chosen member is another than the rules choose, or is misnamed");
            check(!archive.members[*read].member.encrypted, "an encrypted member was read");
        }
        // The member's bytes reach the history source as a file's would.
        const std::string bytes = archive.members[*read].bytes;
        std::string through;
        bool through_failed = false;
        try {
            through = items_of(source, source.name());
        } catch (const calvaro::FileError& error) {
            through_failed = true;
            check(names(error.what(), source.name()), "an error while reading names another than the member");
        }
        // Damaged data fails the reading once it is reached, which a history
        // that ends early (a Ctrl-Z, the end of history.xml) may never do.
        if (!archive.damaged_data || bytes.size() <= *archive.damaged_data) {
            std::string direct;
            bool direct_failed = false;
            try {
                calvaro::MemorySource plain(bytes);
                direct = items_of(plain, source.name());
            } catch (const calvaro::FileError&) {
                direct_failed = true;
            }
            check(through_failed == direct_failed, "the archive changed whether the history could be read");
            check(through == direct, "the archive changed what the history gives");
        }
    } catch (const calvaro::MemberNotApplicable&) {
        check(form == ArchiveForm::Gzip && wanted.has_value(), "--member refused for a .zip or .7z");
    } catch (const calvaro::FileError& error) {
        // Before a member is chosen, errors name the archive; after, an
        // encrypted member is the one named.
        const std::string message = error.what();
        bool member_named = false;
        for (const auto& m : archive.members)
            member_named = member_named || (m.member.encrypted &&
                                            names(message, archive_name + ": " + calvaro::printable(m.member.name)) &&
                                            message.ends_with("it is encrypted, and only archives without a password "
                                                              "can be read"));
        check(member_named || names(message, archive_name), "an error names neither the archive nor a member");
        // An archive of more members than a history archive holds is refused
        // however its members would be chosen, and only such an archive.
        const bool too_many = message.ends_with(calvaro::kTooManyMembers);
        check(!too_many || archive.members.size() > calvaro::kMostArchiveMembers,
              "an archive of a few members refused as one of too many");
        if (!too_many && !archive.damaged_header && form != ArchiveForm::Gzip &&
            (form != ArchiveForm::SevenZip || listed)) {
            const auto choice = expected_choice(archive, wanted, listed);
            check(!choice || archive.members[*choice].member.encrypted, "no member read where the rules choose one");
        }
    }
    return 0;
}
