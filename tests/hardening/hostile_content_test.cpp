// History files made to hurt: NUL and high bytes, a huge line without a line
// feed, a names line with 100,000 names, thousands of "$bio" lines in a row and
// a Ctrl-Z in every position; a big history.xml and an entity bomb. Each converts
// (or fails with a file error) without a crash, and the memory the run holds
// stays small where the run only passes text over.

#include "allocation_meter.hpp"
#include "support/conversion_fixture.hpp"
#include "support/padded_history.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

using calvaro::RunOutcome;
using calvaro::test::ConversionTest;
using calvaro::test::kMiB;
using calvaro::test::PeakMeter;
using calvaro::test::read_file;
using calvaro::test::write_file;

namespace {

// The list file of a run with the default settings, from its entries' lines.
std::string list_of(const std::string& entries)
{
    return "\\c,\r\n" + entries + "default,*\r\n*\\r\\nNo info available\r\n";
}

}  // namespace

class HostileContent : public ConversionTest {};

TEST_F(HostileContent, NulAndHighBytesAreKeptByteForByteInEveryPlace)
{
    // Every byte but the line ends, Ctrl-Z, the comma and the lower-case letters
    // (which names upper-case), so that it can stand in a name too.
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c != '\n' && c != '\r' && c != '\x1a' && c != ',' && !(c >= 'a' && c <= 'z'))
            bytes += c;
    }
    ASSERT_EQ(bytes.size(), 226u);
    const std::string front = bytes.substr(0, 100);
    const std::string back = bytes.substr(100);
    const std::string nul(1, '\0');

    auto& s = host_.settings_;
    s.Header = nul + "H\xff";
    s.Footer = "\x80" + nul;
    s.DefPre = "\xfe" + nul;
    s.DefPost = nul;
    s.Shared = nul + "|" + nul;
    s.LCDLength = 200;
    const std::string history = nul + "$info=skipped,\n"              // not a names line: it starts with NUL
                                + "$info" + nul + bytes + ",\xff,\n"  // the sixth character is passed over
                                + "$bio\n" + nul + "\n"               // a NUL alone is a biography line
                                + "$bio\n" + front + " (c)" + back + "\xff\n";
    const std::string expected = nul + "H\xff,\x80" + nul + "\r\n"                  //
                                 + bytes + "," + nul + ",\xff," + nul + "\r\n"      //
                                 + s.Shared + "No mfg/vendor info\r\n"              //
                                 + bytes + "," + front + ",\xff," + front + "\r\n"  //
                                 + s.Shared + "(c)" + back + "\r\n"                 //
                                 + "default,\xfe" + nul + "\r\n" + nul + "\r\n";
    EXPECT_EQ(convert(history), expected);
    EXPECT_EQ(host_.progress_count_, "2 records created");
}

// Lines the run passes over are never held whole: a file of one line without a
// line feed, after one record, converts with little memory.
TEST_F(HostileContent, AHugeFileWithoutALineFeedIsPassedOverInLittleMemory)
{
    constexpr std::size_t kSize = 200 * kMiB;
    {
        std::FILE* out = std::fopen(host_.settings_.HistPath.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string record = "$info=huge,\n$bio\nHuge Game (c) 2000 Maker.\n";
        std::fwrite(record.data(), 1, record.size(), out);
        std::mt19937 random(7);
        std::string chunk(kMiB, ' ');
        for (char& c : chunk) {
            c = static_cast<char>(random());
            if (c == '\n' || c == '\x1a')
                c = 'x';
        }
        for (std::size_t written = record.size(); written < kSize; written += chunk.size())
            ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), out), chunk.size());
        ASSERT_EQ(std::fclose(out), 0);
    }
    const PeakMeter meter;
    EXPECT_EQ(host_.run(), RunOutcome::Done);
    EXPECT_LT(meter.growth(), 4 * kMiB);
    EXPECT_EQ(read_file(host_.settings_.LCDPath), list_of("HUGE,Huge Game\r\n\\r\\n(c) 2000 Maker\r\n"));
}

// The names line of an entry is written in pieces: memory holds the names, not
// 100,000 copies of the description.
TEST_F(HostileContent, ANamesLineWith100000Names)
{
    host_.settings_.LCDLength = 200;
    const std::string title(100, 'T');
    std::string names_line = "$info=";
    for (int i = 0; i < 100000; ++i)
        names_line += "n" + std::to_string(i) + ",";
    auto names_with = [](const std::string& description) {
        std::string line;
        for (int i = 0; i < 100000; ++i)
            line += (i > 0 ? ",N" : "N") + std::to_string(i) + "," + description;
        return line + "\r\n";
    };
    const std::string expected =
        list_of(names_with(title) + "\\r\\n(c) Maker\r\n" + names_with("Second") + "\\r\\nNo mfg/vendor info\r\n");
    write_file(host_.settings_.HistPath, names_line + "\n$bio\n" + title + " (c) Maker.\n$bio\nSecond\n");
    const PeakMeter meter;
    EXPECT_EQ(host_.run(), RunOutcome::Done);
    EXPECT_LT(meter.growth(), 16 * kMiB);
    EXPECT_EQ(read_file(host_.settings_.LCDPath), expected);
    EXPECT_EQ(host_.events_starting("what: Processing ").front(), "what: Processing N0");
}

// A long names line with few names: the table of where names end grows with the
// names, not with the line.
TEST_F(HostileContent, ALongNamesLineWithFewNames)
{
    constexpr std::size_t kLength = 8 * kMiB;
    const std::string name(kLength, 'n');
    write_file(host_.settings_.HistPath, "$info=" + name + ",x\n$bio\nTitle (c) Maker.\n");
    const PeakMeter meter;
    EXPECT_EQ(host_.run(), RunOutcome::Done);
    // The line is held a handful of times (read, upper-cased, in the progress
    // text and this host's record of it, composed): about 9 bytes a byte, not 9
    // more for a table of name ends as long as the line.
    EXPECT_LT(meter.growth(), 13 * kLength);
    std::string upper(kLength, 'N');
    EXPECT_EQ(read_file(host_.settings_.LCDPath), list_of(upper + ",Title\r\n\\r\\n(c) Maker\r\n"));
}

TEST_F(HostileContent, TenThousandBioLinesInARow)
{
    std::string history;
    for (int i = 0; i < 10000; ++i)
        history += "$bio\n";
    // Each "$bio" line takes the next one as its biography line.
    std::string entries;
    for (int i = 0; i < 5000; ++i)
        entries += "\r\n\\r\\nNo mfg/vendor info\r\n";
    const PeakMeter meter;
    EXPECT_EQ(convert(history), list_of(entries));
    EXPECT_LT(meter.growth(), 4 * kMiB);
    EXPECT_EQ(host_.progress_count_, "5000 records created");
}

// A Ctrl-Z where the run's main loop starts a line ends the input there. Any
// other Ctrl-Z ends the text of its line: the line reads as if its bytes up to
// the line feed were gone. So each placement converts like a file without it.
TEST_F(HostileContent, ACtrlZInEveryPosition)
{
    const std::string lines[] = {
        "$info=alpha,beta,\n",
        "$bio\r\n",
        "\n",                              // read while looking for the biography line
        "Alpha Game (c) 1982 Maker.\r\n",  // the biography line
        "More text.\n",
        "$end\n",
        "$info=gamma,\n",
        "$bio\n",
        "Gamma without a mark\n",  // the biography line
        "$end",
    };
    const bool read_for_biography[] = {false, false, true, true, false, false, false, false, true, false};
    std::string history;
    std::vector<bool> main_loop_line_start;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            main_loop_line_start.push_back(k == 0 && !read_for_biography[i]);
        history += lines[i];
    }
    main_loop_line_start.push_back(true);  // after the last byte

    const std::string z = "\x1a";
    for (std::size_t at = 0; at <= history.size(); ++at) {
        std::string like = history.substr(0, at);
        if (!main_loop_line_start[at]) {
            const auto lf = history.find('\n', at);
            if (lf != std::string::npos)
                like += history.substr(lf);
        }
        const std::string expected = convert(like);
        const std::string expected_count = host_.progress_count_;
        EXPECT_EQ(convert(history.substr(0, at) + z + history.substr(at)), expected) << "Ctrl-Z at " << at;
        EXPECT_EQ(host_.progress_count_, expected_count) << "Ctrl-Z at " << at;
    }
    EXPECT_EQ(convert(history), list_of("ALPHA,Alpha Game,BETA,Alpha Game\r\n\\r\\n(c) 1982 Maker\r\n"
                                        "GAMMA,Gamma without a mark\r\n\\r\\nNo mfg/vendor info\r\n"));
}

// A history.xml is read as a stream: a big file of many entries, each with long
// text past its biography line, converts with little memory, expat's counted too.
TEST_F(HostileContent, ABigHistoryXmlIsReadInLittleMemory)
{
    constexpr std::size_t kSize = 64 * kMiB;
    std::size_t entries = 0;
    {
        std::FILE* out = std::fopen(host_.settings_.HistPath.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n";
        std::fwrite(head.data(), 1, head.size(), out);
        const std::string paragraph = std::string(64 * 1024, 'x') + "\n\n";
        std::string entry = "<entry><systems><system name=\"game\"/></systems><text>\n"
                            "Arcade Video game published 9 years ago:\n\nGame (c) 2017 Maker.\n\n";
        for (int i = 0; i < 16; ++i)
            entry += paragraph;
        entry += "</text></entry>\n";
        for (std::size_t written = head.size(); written < kSize; written += entry.size(), ++entries)
            ASSERT_EQ(std::fwrite(entry.data(), 1, entry.size(), out), entry.size());
        const std::string tail = "</history>\n";
        std::fwrite(tail.data(), 1, tail.size(), out);
        ASSERT_EQ(std::fclose(out), 0);
    }
    const PeakMeter meter;
    EXPECT_EQ(host_.run(), RunOutcome::Done);
    EXPECT_LT(meter.growth(), 4 * kMiB);
    EXPECT_EQ(host_.progress_count_, std::to_string(entries) + " records created");
}

// A highly compressed archive is only a long stream: 64 MB of lines that gzip
// and zip pack about a thousand times over convert, member and all, with little
// memory held (the libraries' own buffers, which malloc gives, are fixed in size).
TEST_F(HostileContent, AnArchiveThatUnpacksToAGreatDealIsReadAsAStream)
{
    // The padding lines are passed over: the list is that of the first lines.
    const std::string expected = convert("$info=a,\n$bio\nA (c) 1\n");
    ASSERT_TRUE(write_padded_archives(dir_, 64 * 1024 * 1024));
    for (const char* archive : {"history.dat.gz", "history.zip"}) {
        host_.settings_.HistPath = dir_.file(archive);
        ASSERT_LT(std::filesystem::file_size(host_.settings_.HistPath), kMiB) << archive;
        const PeakMeter meter;
        EXPECT_EQ(host_.run(), RunOutcome::Done) << archive;
        EXPECT_LT(meter.growth(), 4 * kMiB) << archive;
        EXPECT_EQ(host_.progress_count_, "1 records created") << archive;
        EXPECT_EQ(read_file(host_.settings_.LCDPath), expected) << archive;
    }
}

// An entity-expansion bomb is refused at its first declaration, before any
// entity is expanded: history.xml has no DTD.
TEST_F(HostileContent, AnEntityBombInAHistoryXmlIsAFileError)
{
    std::string dtd = "<!ENTITY e0 'bomb bomb bomb bomb bomb bomb bomb bomb bomb bomb'>";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY e" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            dtd += "&e" + std::to_string(i - 1) + ";";
        dtd += "'>";
    }
    write_file(host_.settings_.HistPath, "<?xml version='1.0'?><!DOCTYPE history [" + dtd +
                                             "]><history><entry><systems><system name='x'/></systems><text>&e9;"
                                             "</text></entry></history>");
    const PeakMeter meter;
    expect_file_error(host_.settings_.HistPath, "it declares entities, which a history file never does");
    EXPECT_LT(meter.growth(), 64 * kMiB);
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.dat"}));
}
