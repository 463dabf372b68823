// Histories read out of archives that Debian's zip, 7z and gzip made (the
// fixture archives.make, tests/support/make_archives.sh): a run gives the list
// of the history file inside, and messages name the archive and the member.

#include "conversion/history/archive/archive_reasons.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/archive/gzip_reader.hpp"
#include "conversion/history/archive/libarchive_reader.hpp"
#include "conversion/history/history_input.hpp"
#include "conversion/history/record_reading.hpp"
#include "support/conversion_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace calvaro;
using calvaro::test::read_file;

namespace {

const std::string kArchives = CALVARO_TEST_ARCHIVES "/";
const std::string kClassicList = CALVARO_EXAMPLES "/list.lcd";
const std::string kModernList = CALVARO_EXAMPLES "/modern/list.lcd";
// The 7z's member "läsmig.dat" as the program names it: in UTF-8, or on
// Windows in its ANSI code page (Windows-1252 under Wine).
#ifdef _WIN32
const std::string kLaesmig = "l\xE4smig.dat";
#else
const std::string kLaesmig = "l\xC3\xA4smig.dat";
#endif

class HistoryInputTest : public calvaro::test::ConversionTest {};

}  // namespace

TEST_F(HistoryInputTest, ARunReadsTheHistoryInsideAnArchive)
{
    const struct {
        const char* archive;
        std::optional<std::string> member;
        std::string name;  // how messages name the history
        std::string list;  // the list file it gives
    } cases[] = {
        {"deflated.zip", std::nullopt, "deflated.zip: history.xml", kModernList},
        {"stored.zip", std::nullopt, "stored.zip: history.dat", kClassicList},
        {"zip64.zip", std::nullopt, "zip64.zip: history.xml", kModernList},
        {"history.7z", std::nullopt, "history.7z: history.xml", kModernList},
        {"history.xml.gz", std::nullopt, "history.xml.gz", kModernList},
        {"history.dat.gz", std::nullopt, "history.dat.gz", kClassicList},
        {"two-streams.dat.gz", std::nullopt, "two-streams.dat.gz", kClassicList},
        // What follows the last stream and is no stream is passed over.
        {"zero-padded.dat.gz", std::nullopt, "zero-padded.dat.gz", kClassicList},
        {"trailing-bytes.dat.gz", std::nullopt, "trailing-bytes.dat.gz", kClassicList},
        {"magic-byte-tail.dat.gz", std::nullopt, "magic-byte-tail.dat.gz", kClassicList},
        {"magic-byte-then-bytes.dat.gz", std::nullopt, "magic-byte-then-bytes.dat.gz", kClassicList},
        {"both.zip", std::nullopt, "both.zip: xml/History.xml", kModernList},
        {"both.zip", "dats/HISTORY.DAT", "both.zip: dats/HISTORY.DAT", kClassicList},
        {"only-dat.zip", std::nullopt, "only-dat.zip: sub/History.Dat", kClassicList},
        {"other-name.zip", std::nullopt, "other-name.zip: mame0261.xml", kModernList},
        {"two-history.zip", "b/HISTORY.xml", "two-history.zip: b/HISTORY.xml", kModernList},
        {"dotdot.zip", std::nullopt, "dotdot.zip: ../history.dat", kClassicList},
        {"unicode.7z", std::nullopt, "unicode.7z: " + kLaesmig, kClassicList},
#ifndef _WIN32
        // Debian's zip stores a name as its bytes, without the mark that they
        // are UTF-8, so Windows reads them in its ANSI code page, as its own
        // tools do.
        {"unicode.zip", std::nullopt, "unicode.zip: l\xC3\xA4smig.dat", kClassicList},
        // Windows builds libarchive without bzip2.
        {"bzip2.zip", std::nullopt, "bzip2.zip: history.dat", kClassicList},
#endif
        {"unicode.7z", kLaesmig, "unicode.7z: " + kLaesmig, kClassicList},
        {"absolute.zip", std::nullopt, "absolute.zip: /x/history.xml", kModernList},
    };
    for (const auto& c : cases) {
        host_.settings_.HistPath = kArchives + c.archive;
        RunOptions options;
        options.member = c.member;
        RunSummary summary;
        host_.events_.clear();
        EXPECT_EQ(host_.run(options, &summary), RunOutcome::Done) << c.archive;
        EXPECT_EQ(read_file(host_.settings_.LCDPath), read_file(c.list)) << c.archive;
        EXPECT_EQ(summary.history_name, kArchives + c.name) << c.archive;
        EXPECT_EQ(host_.events_starting("archive: "), std::vector<std::string>{"archive: " + kArchives + c.name})
            << c.archive;
        // Nothing was extracted beside the list, nor where a name points.
        EXPECT_EQ(folder_contents(), (std::set<std::string>{"list.lcd"})) << c.archive;
        EXPECT_FALSE(std::filesystem::exists(kArchives + "../history.dat"));
        EXPECT_FALSE(std::filesystem::exists("/x/history.xml"));
    }
}

TEST_F(HistoryInputTest, AnEmptyMemberGivesTheListOfAnEmptyFile)
{
    const std::string empty = convert("");
    std::filesystem::remove(host_.settings_.LCDPath);
    host_.settings_.HistPath = kArchives + "empty-member.zip";
    RunSummary summary;
    EXPECT_EQ(host_.run({}, &summary), RunOutcome::Done);
    EXPECT_EQ(read_file(host_.settings_.LCDPath), empty);
    EXPECT_EQ(summary.records, 0);
}

TEST_F(HistoryInputTest, APlainFileIsNamedByItsPathAlone)
{
    convert("$info=a,\n$bio\nA (c) 1\n");
    RunSummary summary;
    EXPECT_EQ(host_.run({}, &summary), RunOutcome::Done);
    EXPECT_EQ(summary.history_name, host_.settings_.HistPath);
    EXPECT_TRUE(host_.events_starting("archive: ").empty());
}

TEST_F(HistoryInputTest, BadArchivesAreFileErrorsThatKeepTheEarlierList)
{
    const struct {
        const char* archive;
        std::string named;   // what the message names, in the archives' folder
        std::string reason;  // a part of the message
    } cases[] = {
        {"encrypted.zip", "encrypted.zip: history.dat", "it is encrypted"},
        {"encrypted.7z", "encrypted.7z: history.dat", "it is encrypted"},
        {"encrypted-names.7z", "encrypted-names.7z", "header is encrypted"},
        {"deflate64.zip", "deflate64.zip: history.dat", "it is packed with Deflate64, which is not read"},
#ifdef _WIN32
        {"bzip2.zip", "bzip2.zip: history.dat", "Unsupported ZIP compression method"},
#endif
        // Cut short, it has lost its central directory, and is read as a stream.
        {"truncated.zip", "truncated.zip: history.xml", "its data is damaged"},
        {"truncated.7z", "truncated.7z", "damaged or cut short"},
        {"truncated.gz", "truncated.gz", "cut short"},
        {"corrupt.zip", "corrupt.zip", "the archive is damaged or cut short"},
        {"crc.zip", "crc.zip: history.dat", "its CRC does not match its data"},
        {"crc.7z", "crc.7z: history.dat", "its CRC does not match its data"},
        {"damaged.zip", "damaged.zip: history.xml", "its data is damaged"},
        {"crc.gz", "crc.gz", "its CRC does not match"},
        {"bad-second-stream.gz", "bad-second-stream.gz", "its data is damaged"},
        {"none.zip", "none.zip", "no history file"},
        {"empty.zip", "empty.zip", "it holds no file at all"},
        {"two-history.zip", "two-history.zip", "more than one history.xml"},
        {"two-candidates.zip", "two-candidates.zip", "more than one .xml or .dat file"},
        {"bad-xml.zip", "bad-xml.zip: history.xml", "line 3, column 17: mismatched tag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        test::write_file(host_.settings_.LCDPath, "earlier list\r\n");
        host_.settings_.HistPath = kArchives + c.archive;
        expect_file_error(kArchives + c.named, c.reason);
        EXPECT_EQ(read_file(host_.settings_.LCDPath), "earlier list\r\n");
        EXPECT_EQ(folder_contents(), (std::set<std::string>{"list.lcd"}));
    }
}

TEST_F(HistoryInputTest, AMemberNamedForAFileWithoutMembersIsRefusedBeforeTheListIsOpened)
{
    convert("$info=a,\n$bio\nA (c) 1\n");
    test::write_file(host_.settings_.LCDPath, "earlier list\r\n");
    RunOptions options;
    options.member = "history.dat";
    for (const std::string& history : {host_.settings_.HistPath, kArchives + "history.dat.gz"}) {
        host_.settings_.HistPath = history;
        EXPECT_THROW(host_.run(options), MemberNotApplicable) << history;
        EXPECT_EQ(read_file(host_.settings_.LCDPath), "earlier list\r\n");
    }
}

TEST(HistoryInput, AStreamIsReadOnceFromItsStart)
{
    const struct {
        const char* archive;
        std::string name;     // as messages name it
        std::string message;  // the error, or empty
    } cases[] = {
        // The first history file in the archive, not the history.xml that a file would give.
        {"both.zip", "-: dats/HISTORY.DAT", ""},
        {"history.xml.gz", "-", ""},
        {"history.7z", "", "Cannot read the history file \"-\": a .7z archive must be read from a file"},
        {"other-name.zip", "",
         "Cannot read the history file \"-\": it holds no history.xml or history.dat, the only members read from a "
         "pipe; its files: readme.txt and mame0261.xml"},
    };
    for (const auto& c : cases) {
        std::FILE* stream = std::fopen((kArchives + c.archive).c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        try {
            HistoryInput input("-", {stream, true});
            EXPECT_EQ(input.name(), c.name) << c.archive;
            std::size_t records = 0;
            read_records(input, TextEncoding::Auto, input.name(),
                         [&](const NameList&, const std::string&) { ++records; });
            EXPECT_GT(records, 0u) << c.archive;
            EXPECT_EQ("", c.message) << c.archive;
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), c.message) << c.archive;
        }
        std::fclose(stream);
    }
}

namespace {

// The bytes of a file whose reading fails once good of them are out, with the
// FileError that InputFile throws for a read error of the system.
class FailingRead final : public ByteSource {
public:
    FailingRead(std::string bytes, std::size_t good) : bytes_(std::move(bytes)), good_(good) {}

    static FileError error(const std::string& path)
    {
        return FileError("Cannot read the history file " + in_quotes(path) + ": Input/output error");
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        if (at_ >= good_)
            throw error(kArchives + "h");
        const std::size_t n = std::min(size, good_ - at_);
        bytes_.copy(buffer, n, at_);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t good_;
    std::size_t at_ = 0;
};

std::string error_of(const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// A read of the file under an archive that fails, in its headers or half-way
// through its data, ends the reading with the same FileError as a plain file's
// read error, which names the archive's file; libarchive and zlib neither hide
// it nor turn it into a damaged archive.
TEST(ArchiveReadErrors, AreThePlainFilesReadError)
{
    const struct {
        const char* archive;
        ArchiveForm form;
    } archives[] = {
        {"deflated.zip", ArchiveForm::Zip},
        {"history.dat.gz", ArchiveForm::Gzip},
        {"two-streams.dat.gz", ArchiveForm::Gzip},
    };
    const std::string expected = FailingRead::error(kArchives + "h").what();
    for (const auto& a : archives) {
        const std::string bytes = read_file(kArchives + a.archive);
        for (const std::size_t good : {std::size_t{0}, std::size_t{10}, bytes.size() / 2}) {
            SCOPED_TRACE(std::string(a.archive) + " after " + std::to_string(good) + " bytes");
            EXPECT_EQ(error_of([&] {
                          FailingRead plain(bytes, good);
                          char buffer[4096];
                          while (plain.read(buffer, sizeof buffer) > 0) {
                          }
                      }),
                      expected);
            EXPECT_EQ(error_of([&] {
                          FailingRead under(bytes, good);
                          InputFile file(kArchives + a.archive);
                          const ArchivePasses passes = a.form == ArchiveForm::Gzip
                                                           ? gzip_passes(under)
                                                           : libarchive_passes(a.form, file, false, under);
                          ArchiveSource source(kArchives + "h", a.form, false, std::nullopt, passes, false);
                          char buffer[4096];
                          while (source.read(buffer, sizeof buffer) > 0) {
                          }
                      }),
                      expected);
        }
    }
}

// Packed data overwritten anywhere in a .zip member, a .7z's packed stream or
// a .gz stream says the same in each: the data is damaged (or, where the
// damage still unpacks, that its CRC does not match), naming what was read,
// never a decoder's code or libarchive's record of sizes.
TEST(HistoryInput, DamagedDataSaysSoInEveryForm)
{
    using calvaro::test::little_endian;
    struct Form {
        const char* archive;
        std::string named;  // how the message names it
        // Where its packed data lies in the file: [from, to).
        std::size_t from, to;
    };
    const std::string zip = read_file(kArchives + "deflated.zip");
    const auto zip_data = static_cast<std::size_t>(30 + little_endian(zip, 26, 2) + little_endian(zip, 28, 2));
    const std::string sevenzip = read_file(kArchives + "history.7z");
    const std::string gzip = read_file(kArchives + "history.xml.gz");
    const Form forms[] = {
        {"deflated.zip", "deflated.zip: history.xml", zip_data,
         zip_data + static_cast<std::size_t>(little_endian(zip, 18, 4))},
        // The packed streams follow the 32-byte start header; the history's come
        // first, the packed header's last.
        {"history.7z", "history.7z: history.xml", 32,
         32 + static_cast<std::size_t>(little_endian(sevenzip, 12, 8) / 2)},
        // After the header and the name "history.xml", up to the CRC and size.
        {"history.xml.gz", "history.xml.gz", 10 + 12, gzip.size() - 8},
    };
    constexpr std::size_t kDamage = 16;
    constexpr std::size_t kPlaces = 8;
    calvaro::test::TempDir dir;
    for (const Form& f : forms) {
        const std::string bytes = read_file(kArchives + f.archive);
        ASSERT_LT(f.from + kDamage, f.to) << f.archive;
        for (std::size_t place = 0; place < kPlaces; ++place) {
            // Over the first three quarters: damage near the end of a stream
            // may unpack to bytes that the history's reader refuses first.
            const std::size_t at = f.from + (f.to - f.from - kDamage) * 3 * place / (4 * (kPlaces - 1));
            SCOPED_TRACE(std::string(f.archive) + " overwritten at " + std::to_string(at));
            std::string damaged = bytes;
            damaged.replace(at, kDamage, kDamage, '\xFF');
            const std::string path = dir.file(f.archive);
            calvaro::test::write_file(path, damaged);
            std::string message;
            try {
                HistoryInput input(path);
                read_records(input, TextEncoding::Auto, input.name(), [](const NameList&, const std::string&) {});
            } catch (const FileError& error) {
                message = error.what();
            }
            const std::string lead = "Cannot read the history file \"" + dir.file(f.named) + "\": ";
            EXPECT_TRUE(message == lead + kDamagedData || message == lead + kDamagedCrc) << message;
        }
    }
}
