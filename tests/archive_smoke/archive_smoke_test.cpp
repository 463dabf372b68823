// libarchive as the Windows programs link it (calvaro_archive: static, with
// liblzma and zlib and nothing else), on archives that Debian's zip, 7z and
// gzip made on the build machine (make_archives.sh): each lists its members and
// gives a member's bytes exactly, and a zip member packed with bzip2, a method
// left out of the Windows build, is refused.

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kArchives = CALVARO_ARCHIVES;

// Through the path's wide form on Windows, so that a name outside ASCII opens.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path.string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

std::string error_of(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? text : "(no message)";
}

struct Member {
    std::string name;
    // The reader's name for the form, which for a zip names the member's method.
    std::string format;
    std::string bytes;
    // What archive_read_data said when it failed, empty when it did not.
    std::string error;
};

// Every member of the archive at `path` in the archive's order, with the bytes
// of the one named `wanted`, read in small pieces. The readers are the ones a
// history file needs: zip, 7z, and one gzip stream as the raw form.
std::vector<Member> read_members(const std::string& path, const std::string& wanted)
{
    ArchivePtr a(archive_read_new());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_raw(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 16 * 1024) != ARCHIVE_OK) {
        ADD_FAILURE() << path << ": " << error_of(a.get());
        return {};
    }
    std::vector<Member> members;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        Member member;
        const char* name = archive_entry_pathname_utf8(entry);
        member.name = name ? name : "?";
        const char* format = archive_format_name(a.get());
        member.format = format ? format : "";
        if (member.name == wanted) {
            char piece[3000];
            la_ssize_t got = 0;
            while ((got = archive_read_data(a.get(), piece, sizeof piece)) > 0)
                member.bytes.append(piece, static_cast<size_t>(got));
            if (got < 0)
                member.error = error_of(a.get());
        }
        members.push_back(member);
    }
    EXPECT_EQ(status, ARCHIVE_EOF) << path << ": " << error_of(a.get());
    return members;
}

// The members' names in sorted order: the order that a tool writes them in is
// the tool's own choice.
std::vector<std::string> names_of(const std::vector<Member>& members)
{
    std::vector<std::string> names;
    for (const Member& member : members)
        names.push_back(member.name);
    std::sort(names.begin(), names.end());
    return names;
}

const Member* find_member(const std::vector<Member>& members, const std::string& name)
{
    const auto found = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == name; });
    return found == members.end() ? nullptr : &*found;
}

TEST(ArchiveSmoke, EachFormListsItsMembersAndGivesAMembersBytesExactly)
{
    const std::string history = read_file(kArchives + "/files/history.dat");
    ASSERT_GT(history.size(), 100000u);
    struct Case {
        std::string archive;
        std::vector<std::string> names;
        std::string member, format;
    };
    const Case cases[] = {
        {"history.zip", {"docs/readme.txt", "history.dat"}, "history.dat", "ZIP 2.0 (deflation)"},
        {"history.7z", {"docs/l\u00e4smig.txt", "history.dat"}, "history.dat", "7-Zip"},
        // A gzip stream holds one file, named by the name gzip kept in its header.
        {"history.dat.gz", {"history.dat"}, "history.dat", "raw"},
    };
    for (const Case& c : cases) {
        const std::vector<Member> members = read_members(kArchives + "/" + c.archive, c.member);
        EXPECT_EQ(names_of(members), c.names) << c.archive;
        const Member* member = find_member(members, c.member);
        ASSERT_NE(member, nullptr) << c.archive;
        EXPECT_EQ(member->format, c.format) << c.archive;
        EXPECT_EQ(member->error, "") << c.archive;
        EXPECT_TRUE(member->bytes == history)
            << c.archive << ": " << member->bytes.size() << " bytes read, " << history.size() << " expected";
    }
}

TEST(ArchiveSmoke, SmallMembersReadExactlyAndA7zNameOutsideAsciiComesOutAsUtf8)
{
    struct Case {
        std::string archive;
        std::u8string member;
    };
    const Case cases[] = {
        {"history.zip", u8"docs/readme.txt"},
        {"history.7z", u8"docs/l\u00e4smig.txt"},
    };
    for (const Case& c : cases) {
        const std::string name(c.member.begin(), c.member.end());
        const std::vector<Member> members = read_members(kArchives + "/" + c.archive, name);
        const Member* member = find_member(members, name);
        ASSERT_NE(member, nullptr) << c.archive;
        EXPECT_EQ(member->error, "") << c.archive;
        EXPECT_EQ(member->bytes, read_file(std::filesystem::path(kArchives) / u8"files" / c.member)) << c.archive;
    }
}

TEST(ArchiveSmoke, ZipMemberPackedWithBzip2IsAnUnsupportedMethod)
{
    const std::vector<Member> members = read_members(kArchives + "/history-bzip2.zip", "history.dat");
    ASSERT_EQ(names_of(members), std::vector<std::string>{"history.dat"});
    const Member& member = members.front();
    // The header names the method, so the archive was made as meant.
    EXPECT_EQ(member.format, "ZIP 4.6 (bzip)");
    EXPECT_NE(member.error.find("Unsupported ZIP compression method"), std::string::npos) << member.error;
    EXPECT_EQ(member.bytes, "");
}

}  // namespace
