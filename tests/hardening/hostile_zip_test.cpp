// .zip archives that ask for more than a history needs: a member whose LZMA
// dictionary or PPMd model is huge, a method that is not read, more members
// than a history archive holds (or an end record that hides them). Each is
// refused with a file error that names the archive or the member, before
// libarchive unpacks anything, and the earlier list stays; an archive whose
// bad member is not the one read, and one without a central directory, are
// read.

#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/zip_headers.hpp"
#include "conversion/history/history_input.hpp"
#include "support/conversion_fixture.hpp"
#include "support/hostile_zip.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using calvaro::test::ConversionTest;
using calvaro::test::lzma_member_data;
using calvaro::test::ppmd_member_data;
using calvaro::test::read_file;
using calvaro::test::write_file;
using calvaro::test::write_zip;
using calvaro::test::ZipLayout;
using calvaro::test::ZipMember;

namespace {

constexpr const char* kHistory = "$info=a,\n$bio\nA (c) 1\n$end\n";
constexpr const char* kEarlierList = "earlier list\r\n";
constexpr std::uint32_t kFourGiB = 0xFFFFFFFF;

ZipMember history_member(std::uint16_t method = 0, std::string data = kHistory)
{
    return {"history.dat", method, std::move(data)};
}

ZipLayout layout(std::uint64_t empty_members, bool central_directory = true,
                 std::optional<std::uint64_t> claimed = std::nullopt)
{
    ZipLayout layout;
    layout.empty_members = empty_members;
    layout.central_directory = central_directory;
    layout.claimed = claimed;
    return layout;
}

// The message of the FileError that opening the history gives, or "read".
std::string opening(const std::string& path, calvaro::InputOptions options = {})
{
    try {
        calvaro::HistoryInput input(path, options);
        char buffer[4096];
        while (input.read(buffer, sizeof buffer) > 0) {
        }
    } catch (const calvaro::FileError& error) {
        return error.what();
    }
    return "read";
}

}  // namespace

class HostileZip : public ConversionTest {
protected:
    const std::string zip_ = dir_.file("history.zip");

    // Runs over an earlier list with the archive, which must be refused with
    // a file error naming what (the archive, or its member) for the reason.
    void expect_refused(const std::string& what, const std::string& reason)
    {
        write_file(host_.settings_.LCDPath, kEarlierList);
        host_.settings_.HistPath = zip_;
        expect_file_error(what, reason);
        EXPECT_EQ(read_file(host_.settings_.LCDPath), kEarlierList);
    }
};

TEST_F(HostileZip, AMemberThatAsksTooMuchOrIsPackedWithAMethodNotReadIsRefused)
{
    const std::string member = zip_ + ": history.dat";
    const struct {
        const char* name;
        ZipMember member;
        std::string reason;
    } cases[] = {
        {"LZMA claiming a 4 GiB dictionary", history_member(14, lzma_member_data(kFourGiB)), calvaro::kTooMuchMemory},
        {"LZMA a byte past 64 MiB", history_member(14, lzma_member_data(64 * 1024 * 1024 + 1)),
         calvaro::kTooMuchMemory},
        {"a method number that libarchive takes as LZMA", history_member(0x10E, lzma_member_data(kFourGiB)),
         calvaro::kTooMuchMemory},
        {"a PPMd model of 65 MB", history_member(98, ppmd_member_data(65)), calvaro::kTooMuchMemory},
        {"a PPMd model of 256 MB", history_member(98, ppmd_member_data(256)), calvaro::kTooMuchMemory},
        {"XZ", history_member(95, std::string(64, 'x')), "it is packed with XZ, which is not read"},
        {"Zstandard", history_member(93, std::string(64, 'x')), "it is packed with Zstandard, which is not read"},
        {"Deflate64", history_member(9, std::string(64, 'x')), "it is packed with Deflate64, which is not read"},
        {"a method libarchive does not know", history_member(200, std::string(64, 'x')),
         "it is packed with a method that is not known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool directory : {true, false}) {
            SCOPED_TRACE(directory ? "with its central directory" : "without");
            write_zip(zip_, {c.member}, layout(0, directory));
            expect_refused(member, c.reason);
        }
    }
}

TEST_F(HostileZip, OnlyTheMemberReadIsChecked)
{
    // Members that would be refused lie around the one read; libarchive never
    // unpacks them.
    write_zip(zip_, {{"a.txt", 14, lzma_member_data(kFourGiB)},
                     history_member(),
                     {"b.txt", 98, ppmd_member_data(256)},
                     {"c.txt", 95, "x"}});
    EXPECT_EQ(opening(zip_), "read");
    // A model of 64 MB is within the limit.
    write_zip(zip_, {history_member(98, ppmd_member_data(64))});
    EXPECT_EQ(opening(zip_).find(calvaro::kTooMuchMemory), std::string::npos);
}

// libarchive unpacks a symbolic link's target while it lists the members, so
// a link packed with LZMA, whose dictionary the check never sees, refuses the
// archive; a stored or deflated link is listed as any other member.
TEST_F(HostileZip, ALinkPackedWithLzmaIsRefusedBeforeItIsListed)
{
    constexpr std::uint32_t kLink = 0120777;
    write_zip(zip_, {history_member(), {"link", 14, lzma_member_data(kFourGiB), kLink}});
    expect_refused(zip_, calvaro::kLzmaLink);
    write_zip(zip_, {history_member(), {"link", 0, "history.dat", kLink}});
    EXPECT_EQ(opening(zip_), "read");
    // A regular file made on Unix is not a link.
    write_zip(zip_, {history_member(), {"notes.txt", 14, lzma_member_data(kFourGiB), 0100644}});
    EXPECT_EQ(opening(zip_), "read");
}

TEST_F(HostileZip, MoreMembersThanAHistoryArchiveHoldsAreRefusedBeforeTheyAreListed)
{
    const struct {
        const char* name;
        ZipLayout layout;
    } cases[] = {
        {"10,001 members", layout(calvaro::kMostArchiveMembers)},
        {"an end record that claims one member of 10,001", layout(10000, true, 1)},
        {"100,000 members, with ZIP64 records", layout(100000)},
        {"no central directory: counted as they are read", layout(10000, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history comes last, so that a streamed pass meets every member.
        std::vector<ZipMember> members;
        if (c.layout.central_directory)
            members.push_back(history_member());
        write_zip(zip_, members, c.layout);
        if (!c.layout.central_directory) {
            // Append the history after the empty members.
            std::string bytes = read_file(zip_);
            write_zip(dir_.file("tail.zip"), {history_member()}, layout(0, false));
            write_file(zip_, bytes + read_file(dir_.file("tail.zip")));
        }
        expect_refused(zip_, calvaro::kTooManyMembers);
    }
    write_zip(zip_, {history_member()}, layout(calvaro::kMostArchiveMembers - 1));
    EXPECT_EQ(opening(zip_), "read");
}

TEST_F(HostileZip, AZipWithoutACentralDirectoryIsReadFromAFileAsFromAPipe)
{
    write_zip(zip_, {{"readme.txt", 0, "read me"}, history_member()}, layout(0, false));
    write_file(host_.settings_.LCDPath, kEarlierList);
    host_.settings_.HistPath = zip_;
    EXPECT_EQ(host_.run(), calvaro::RunOutcome::Done);
    EXPECT_NE(read_file(host_.settings_.LCDPath).find("A,"), std::string::npos);

    // Its members are taken as from a pipe: the first history.dat or
    // history.xml. An end record that libarchive cannot take (on another
    // disk) hides a central directory, where the stream then ends.
    write_zip(zip_, {{"mame.dat", 0, kHistory}});
    std::string bytes = read_file(zip_);
    bytes[bytes.size() - 22 + 4] = 1;
    write_file(zip_, bytes);
    EXPECT_EQ(opening(zip_), "Cannot read the history file \"" + zip_ +
                                 "\": it holds no history.xml or history.dat, the only members read from a .zip "
                                 "archive without its central directory; its files: mame.dat");
}

// An LZMA or PPMd member's properties cannot be read from a pipe before
// libarchive reads them: such a member is refused there, whatever it claims.
TEST_F(HostileZip, AnLzmaOrPpmdMemberFromAPipeIsRefused)
{
    for (const ZipMember& member :
         {history_member(14, lzma_member_data(1 << 20)), history_member(98, ppmd_member_data(1)), history_member()}) {
        SCOPED_TRACE(member.method);
        write_zip(zip_, {{"a.txt", 14, lzma_member_data(kFourGiB)}, member});
        const std::string command = "cat '" + zip_ + "'";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        const std::string outcome = opening("-", {.stream = pipe, .streams_allowed = true});
        ::pclose(pipe);
        if (member.method == 0)
            EXPECT_EQ(outcome, "read");
        else
            EXPECT_EQ(outcome.rfind("Cannot read the history file \"-: history.dat\": it is packed with ", 0), 0u)
                << outcome;
        EXPECT_NE(outcome.find(member.method == 0 ? "read" : "can be checked only in a file"), std::string::npos);
    }
}

// Real archives from 7-Zip, packed with LZMA and PPMd, are read; with the
// dictionary or the model claimed in their data made huge, they are refused.
TEST_F(HostileZip, SevenZipsLzmaAndPpmdAreReadUnlessTheirPropertiesAreMadeHuge)
{
    std::string history = "$info=a,\n$bio\nA (c) 1\n";
    for (int i = 0; i < 2000; ++i)
        history += "a line of text that packs well\n";
    write_file(dir_.file("history.dat"), history);
    const struct {
        const char* method;
        std::string patch;  // written over the member's first bytes after the version and sizes
        std::size_t at;     // where in its data
    } cases[] = {
        {"LZMA", "\xff\xff\xff\xff", 5},
        {"PPMd", "\xf5\x0f", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        std::remove(zip_.c_str());
        const std::string make =
            "cd '" + dir_.path().string() + "' && 7z a -bd -bso0 -tzip -mm=" + c.method + " history.zip history.dat";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        EXPECT_EQ(opening(zip_), "read");
        calvaro::test::patch_first_member(zip_, c.at, c.patch);
        expect_refused(zip_ + ": history.dat", calvaro::kTooMuchMemory);
    }
}
