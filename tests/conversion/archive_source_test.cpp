// The archive source over a fake archive: which member it reads, in how many
// passes, and how its errors name the archive and the member.

#include "base/file_error.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "support/fake_archive.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace calvaro;
using calvaro::test::fake_passes;
using calvaro::test::FakeArchive;

namespace {

// Builds a FakeArchive with one member per pair, in the given order; only each member's name and
// bytes are set, so the other member fields stay as a fresh FakeMember has them until a test
// changes them.
FakeArchive archive_of(const std::vector<std::pair<std::string, std::string>>& members)
{
    FakeArchive archive;
    for (const auto& [name, bytes] : members) {
        calvaro::test::FakeMember& member = archive.members.emplace_back();
        member.member.name = name;
        member.bytes = bytes;
    }
    return archive;
}

// Reads until read returns 0. The 7-byte buffer is smaller than most texts here, so a member is
// read over several calls: "<history/>" (10 bytes) comes as 7 bytes, then 3, then 0, which checks
// that the source carries on where the last read stopped.
std::string all_of(ByteSource& bytes)
{
    std::string text;
    char buffer[7];
    while (const std::size_t n = bytes.read(buffer, sizeof buffer))
        text.append(buffer, n);
    return text;
}

// The message of the FileError that fn throws, or "no error".
template <class Fn>
std::string file_error_of(Fn fn)
{
    // Only FileError is caught; any other exception leaves fn and fails the test.
    try {
        fn();
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// A source that can be listed takes one pass to list the members and choose one, and a second to
// read it. Here x/History.xml is chosen though history.dat comes first.
TEST(ArchiveSource, FromAFileTheListedChoiceIsReadInASecondPass)
{
    FakeArchive archive =
        archive_of({{"readme.txt", "read me"}, {"history.dat", "$info=dat,\n"}, {"x/History.xml", "<history/>"}});
    ArchiveSource source("dl/h.zip", ArchiveForm::Zip, true, std::nullopt, fake_passes(archive));
    EXPECT_EQ(source.name(), "dl/h.zip: x/History.xml");
    EXPECT_EQ(all_of(source), "<history/>");
    EXPECT_EQ(archive.passes, 2);

    // A named member is read even when it is not a history file, and a .7z is accepted because
    // this source is listed.
    ArchiveSource named("dl/h.zip", ArchiveForm::SevenZip, true, "readme.txt", fake_passes(archive));
    EXPECT_EQ(named.name(), "dl/h.zip: readme.txt");
    EXPECT_EQ(all_of(named), "read me");
}

// From a pipe there is a single pass, so the first member named history.xml or history.dat, in any
// case and in any folder, is taken: mame.xml is passed over and a/HISTORY.DAT wins over the later
// history.xml.
TEST(ArchiveSource, FromAPipeTheFirstHistoryFileIsReadInOnePass)
{
    FakeArchive archive = archive_of(
        {{"readme.txt", "read me"}, {"mame.xml", "<history/>"}, {"a/HISTORY.DAT", "$info=a,\n"}, {"history.xml", ""}});
    ArchiveSource source("-", ArchiveForm::Zip, false, std::nullopt, fake_passes(archive));
    EXPECT_EQ(source.name(), "-: a/HISTORY.DAT");
    EXPECT_EQ(all_of(source), "$info=a,\n");
    EXPECT_EQ(archive.passes, 1);

    // The same FakeArchive is reused and its pass count keeps adding up, so it is reset before the
    // next source.
    archive.passes = 0;
    ArchiveSource named("-", ArchiveForm::Zip, false, "mame.xml", fake_passes(archive));
    EXPECT_EQ(all_of(named), "<history/>");
    EXPECT_EQ(archive.passes, 1);

    // When no member qualifies, the error lists every member's name so the user can see what the
    // archive holds.
    FakeArchive without = archive_of({{"readme.txt", ""}, {"mame.xml", ""}});
    EXPECT_EQ(file_error_of([&] { ArchiveSource("-", ArchiveForm::Zip, false, std::nullopt, fake_passes(without)); }),
              "Cannot read the history file \"-\": it holds no history.xml or history.dat, the only members read "
              "from a pipe; its files: readme.txt and mame.xml");
}

// A gzip stream has one unnamed member, so name() is the path alone, with no ": member" part.
TEST(ArchiveSource, AGzipFileIsOneStreamNamedByTheFile)
{
    FakeArchive archive = archive_of({{"", "$info=a,\n"}});
    ArchiveSource source("h.dat.gz", ArchiveForm::Gzip, false, std::nullopt, fake_passes(archive));
    EXPECT_EQ(source.name(), "h.dat.gz");
    EXPECT_EQ(all_of(source), "$info=a,\n");
    // Naming a member for a gzip stream is refused with MemberNotApplicable rather than a
    // FileError.
    EXPECT_THROW(ArchiveSource("h.dat.gz", ArchiveForm::Gzip, true, "history.dat", fake_passes(archive)),
                 MemberNotApplicable);
}

TEST(ArchiveSource, ErrorsNameTheArchiveAndTheMemberAndSayWhy)
{
    // Takes the archive by value and changes the copy, so plain stays as it is for the other
    // cases.
    const auto with = [](FakeArchive archive, auto change) {
        change(archive);
        return archive;
    };
    const FakeArchive plain = archive_of({{"readme.txt", "read me"}, {"history.dat", "$info=a,\n$bio\nA (c) 1\n"}});
    // The cases show which name an error carries: a damaged header names only the archive, and
    // damaged data in a zip also names the member being read. An encrypted member fails only if it
    // is the member read, and a .7z from a pipe is refused whatever it holds.
    const struct {
        const char* name;
        FakeArchive archive;
        ArchiveForm form;
        bool listed;
        std::string message;
    } cases[] = {
        {"a 7z from a pipe", plain, ArchiveForm::SevenZip, false,
         "Cannot read the history file \"h\": a .7z archive must be read from a file"},
        {"an encrypted member", with(plain, [](FakeArchive& a) { a.members[1].member.encrypted = true; }),
         ArchiveForm::Zip, true,
         "Cannot read the history file \"h: history.dat\": it is encrypted, and only archives without a password "
         "can be read"},
        {"an encrypted member that is not read",
         with(plain, [](FakeArchive& a) { a.members[0].member.encrypted = true; }), ArchiveForm::Zip, true, "no error"},
        {"a damaged header while listing", with(plain, [](FakeArchive& a) { a.damaged_header = 1; }), ArchiveForm::Zip,
         true, "Cannot read the history file \"h\": damaged header"},
        {"a damaged header from a pipe", with(plain, [](FakeArchive& a) { a.damaged_header = 1; }), ArchiveForm::Zip,
         false, "Cannot read the history file \"h\": damaged header"},
        {"damaged data", with(plain, [](FakeArchive& a) { a.damaged_data = 10; }), ArchiveForm::Zip, true,
         "Cannot read the history file \"h: history.dat\": damaged data"},
        {"damaged gzip data", with(plain, [](FakeArchive& a) { a.damaged_data = 0; }), ArchiveForm::Gzip, false,
         "Cannot read the history file \"h\": damaged data"},
        {"an empty gzip pass", FakeArchive{}, ArchiveForm::Gzip, false,
         "Cannot read the history file \"h\": it holds no compressed stream"},
    };
    for (const auto& c : cases) {
        // Each case gets its own copy of its archive, since fake_passes works on the archive it is
        // given and c is const.
        FakeArchive archive = c.archive;
        EXPECT_EQ(file_error_of([&] {
                      ArchiveSource source("h", c.form, c.listed, std::nullopt, fake_passes(archive));
                      // Some errors, such as damaged data, come only while bytes are read, so the
                      // whole member is read inside the lambda.
                      all_of(source);
                  }),
                  c.message)
            << c.name;
    }
}

TEST(ArchiveSource, AnArchiveThatChangesBetweenItsPassesIsAnError)
{
    FakeArchive archive = archive_of({{"history.dat", "$info=a,\n"}});
    int passes = 0;
    // passes++ == 1 holds on the second call, the reading pass after the listing. The member is
    // renamed there, so the two passes disagree.
    const ArchivePasses changing = [&]() -> std::unique_ptr<ArchiveReader> {
        if (passes++ == 1)
            archive.members[0].member.name = "other.dat";
        return std::make_unique<test::FakeArchiveReader>(archive);
    };
    EXPECT_EQ(file_error_of([&] { ArchiveSource("h", ArchiveForm::Zip, true, std::nullopt, changing); }),
              "Cannot read the history file \"h\": its members changed while it was read");
    // The member's name and the pass counter are put back so that only the shrinking change
    // differs in the second case.
    archive.members[0].member.name = "history.dat";
    passes = 0;
    const ArchivePasses shrinking = [&]() -> std::unique_ptr<ArchiveReader> {
        if (passes++ == 1)
            archive.members.clear();
        return std::make_unique<test::FakeArchiveReader>(archive);
    };
    EXPECT_EQ(file_error_of([&] { ArchiveSource("h", ArchiveForm::Zip, true, std::nullopt, shrinking); }),
              "Cannot read the history file \"h\": it ended early when it was read again");
}

TEST(ArchiveSource, MoreMembersThanAHistoryArchiveHoldsAreRefusedInEveryPass)
{
    FakeArchive archive;
    // One member over kMostArchiveMembers, with history.dat last. The limit is hit whether the
    // source is listed or is a single pipe pass that must walk every member to reach it.
    archive.members.resize(kMostArchiveMembers + 1);
    for (std::size_t i = 0; i < archive.members.size(); ++i)
        archive.members[i].member.name = "f" + std::to_string(i) + ".txt";
    archive.members.back().member.name = "history.dat";
    for (const bool listed : {true, false})
        EXPECT_EQ(
            file_error_of([&] { ArchiveSource("h", ArchiveForm::Zip, listed, std::nullopt, fake_passes(archive)); }),
            std::string("Cannot read the history file \"h\": ") + kTooManyMembers)
            << listed;
    // Dropping one member leaves exactly kMostArchiveMembers, which is accepted, so the limit
    // itself is allowed.
    archive.members.erase(archive.members.begin());
    EXPECT_EQ(file_error_of([&] { ArchiveSource("h", ArchiveForm::Zip, true, std::nullopt, fake_passes(archive)); }),
              "no error");
}
