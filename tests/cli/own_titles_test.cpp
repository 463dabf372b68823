// calvaro-cli with the user's own titles, on a history of about 13,000
// records: with --edits it writes, byte for byte, the list of a history that
// held the edited texts; with --games, the list of a history that held only
// the listed games' records. Both in two geometries.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

constexpr std::string_view kNoCopyright = "No mfg/vendor info";

struct Record {
    std::vector<std::string> names;  // as the history writes them, in lower case
    std::string desc;
    std::string copyright;  // empty: the line has no "(c)"
};

// Titles and copyright texts come from pools, so that clones and games of one
// maker share them, as in MAME's history; some are longer than any display
// here, some begin with "#" or hold a backslash, some hold Windows-1252 letters.
std::vector<Record> realistic_history(std::size_t count)
{
    std::mt19937 random(20240611);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const char* const syllables[] = {"ka", "ro", "zan", "mi", "tel", "vo", "gar", "nix", "lu", "dra"};
    const auto word = [&](std::size_t parts) {
        std::string w;
        for (std::size_t i = 0; i < parts; ++i)
            w += syllables[pick(std::size(syllables))];
        return w;
    };
    std::vector<std::string> titles(3000);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        std::string& title = titles[i];
        title = i % 97 == 0 ? "#" : i % 89 == 0 ? "Back\\slash " : i % 13 == 0 ? "Caf\xe9 " : "";
        title += word(2);
        title[0] = static_cast<char>(title[0] == '#' || title[0] == 'B' || title[0] == 'C' ? title[0] : title[0] - 32);
        for (std::size_t w = pick(6); w > 0; --w)
            title += " " + word(1 + pick(3));
        title += " " + std::to_string(i);  // each title its own
    }
    std::vector<std::string> copyrights(500);
    for (std::size_t i = 0; i < copyrights.size(); ++i)
        copyrights[i] =
            "(c) " + std::to_string(1978 + pick(30)) + " " + word(1 + pick(4)) + " Corp " + std::to_string(i);

    std::vector<Record> records;
    for (std::size_t i = 0; i < count; ++i) {
        Record r;
        r.names.push_back(word(3) + std::to_string(i));
        for (std::size_t c = pick(3); c > 0; --c)
            r.names.push_back(r.names.front() + static_cast<char>('a' + pick(26)));
        r.desc = titles[pick(titles.size())];
        if (pick(20) != 0)
            r.copyright = copyrights[pick(copyrights.size())];
        records.push_back(std::move(r));
    }
    return records;
}

std::string history_of(const std::vector<Record>& records)
{
    std::string text;
    for (const Record& r : records) {
        text += "$info=";
        for (const std::string& name : r.names)
            text += name + ",";
        text += "\n$bio\n\n" + r.desc + (r.copyright.empty() ? "" : " " + r.copyright + ".") +
                "\n\nThe player does things.\n\n$end\n\n";
    }
    return text;
}

// A Windows-1252 text as the edits file holds it.
std::string edits_field(const std::string& text)
{
    std::string field = !text.empty() && text.front() == '#' ? "\\" : "";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            field += "\\\\";
        else if (byte >= 0xA0)  // Latin-1's part of the code page
            field += {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
        else
            field += c;
    }
    return field;
}

std::vector<std::string> in_dir(const TempDir& dir, std::vector<std::string> args)
{
    for (std::string& arg : args)
        if (arg.starts_with("@"))
            arg = dir.file(arg.substr(1));
    return args;
}

struct Geometry {
    std::vector<std::string> args;
};
const Geometry kGeometries[] = {{{"--columns", "20", "--rows", "2"}}, {{"--columns", "40", "--rows", "4", "--center"}}};

CliOutcome convert(const TempDir& dir, const Geometry& geometry, std::vector<std::string> args)
{
    std::vector<std::string> all = geometry.args;
    all.push_back("--force");
    for (const std::string& arg : in_dir(dir, std::move(args)))
        all.push_back(arg);
    return run_cli(all);
}

TEST(CliOwnTitles, EditsGiveTheListOfAHistoryHoldingTheEditedTexts)
{
    TempDir dir;
    const std::vector<Record> records = realistic_history(13000);
    write_file(dir.file("history.dat"), history_of(records));

    // Every fifth title and every seventh copyright text has an edit that fits
    // every geometry here, so that a history holding it gives the same list.
    std::map<std::string, std::string> edits;
    for (const Record& r : records) {
        const std::size_t title = std::stoul(r.desc.substr(r.desc.rfind(' ') + 1));
        if (title % 5 == 0)
            edits[r.desc] = (title % 2 == 0 ? "#Mine " : "Mi\xe9n\\c ") + std::to_string(title);
        if (!r.copyright.empty()) {
            const std::size_t copyright = std::stoul(r.copyright.substr(r.copyright.rfind(' ') + 1));
            if (copyright % 7 == 0)
                edits[r.copyright] = "(c) Ours " + std::to_string(copyright);
        }
    }
    const std::size_t used = edits.size();
    std::string file = "\xEF\xBB\xBF# my titles\r\n\r\n";
    for (const auto& [original, edit] : edits)
        file += edits_field(original) + "\t" + edits_field(edit) + "\r\n";
    for (int stale = 0; stale < 10; ++stale)
        file += "A title of an older history " + std::to_string(stale) + "\tOld\r\n";
    write_file(dir.file("edits.txt"), file);

    std::vector<Record> edited = records;
    for (Record& r : edited) {
        if (const auto at = edits.find(r.desc); at != edits.end())
            r.desc = at->second;
        if (const auto at = edits.find(r.copyright); at != edits.end())
            r.copyright = at->second;
    }
    write_file(dir.file("edited.dat"), history_of(edited));

    for (const Geometry& geometry : kGeometries) {
        const CliOutcome with_edits = convert(dir, geometry, {"--edits", "@edits.txt", "@history.dat", "@list.lcd"});
        ASSERT_EQ(with_edits.status, code(ExitStatus::Done)) << with_edits.err;
        EXPECT_EQ(with_edits.err, "Processing finished! (13000 records created, " + std::to_string(used) +
                                      " edits used, 10 not used)\n");
        const CliOutcome plain = convert(dir, geometry, {"@edited.dat", "@expected.lcd"});
        ASSERT_EQ(plain.status, code(ExitStatus::Done)) << plain.err;
        const std::string list = read_file(dir.file("list.lcd"));
        EXPECT_EQ(list, read_file(dir.file("expected.lcd"))) << geometry.args[1];
        EXPECT_NE(read_file(dir.file("history.dat")), read_file(dir.file("edited.dat")));
    }
    // Reading the file changed nothing in it.
    EXPECT_EQ(read_file(dir.file("edits.txt")), file);
}

TEST(CliOwnTitles, GamesGiveTheListOfAHistoryHoldingOnlyThoseGames)
{
    TempDir dir;
    const std::vector<Record> records = realistic_history(13000);
    write_file(dir.file("history.dat"), history_of(records));

    // About 2,000 games: some by their first name, some by a clone's, in mixed
    // letter case; in a text file, and as a folder of archives and sub-folders.
    std::set<std::string> listed;
    std::string text = "# my cabinet\r\n\r\n";
    std::filesystem::create_directory(dir.file("roms"));
    for (std::size_t i = 0; i < records.size(); i += 6) {
        std::string name = records[i].names[i % 4 == 0 ? records[i].names.size() - 1 : 0];
        listed.insert(name);
        for (std::size_t c = 0; c < name.size(); c += 2)
            if (name[c] >= 'a' && name[c] <= 'z')
                name[c] = static_cast<char>(name[c] - 32);
        text += (i % 5 == 0 ? "  " : "") + name + "\r\n";
        if (i % 3 == 0)
            std::filesystem::create_directory(dir.file("roms/" + name));
        else
            write_file(dir.file("roms/" + name + (i % 2 == 0 ? ".zip" : ".7z")), "");
    }
    write_file(dir.file("games.txt"), text);
    std::vector<Record> mine;
    for (const Record& r : records)
        for (const std::string& name : r.names)
            if (listed.contains(name)) {
                mine.push_back(r);
                break;
            }
    write_file(dir.file("mine.dat"), history_of(mine));
    const std::string left_out = std::to_string(records.size() - mine.size());
    ASSERT_GT(mine.size(), 2000u);

    const char* const games[] = {"@games.txt", "@roms"};
    for (std::size_t g = 0; g < std::size(kGeometries); ++g) {
        const CliOutcome run = convert(dir, kGeometries[g], {"--games", games[g], "@history.dat", "@list.lcd"});
        ASSERT_EQ(run.status, code(ExitStatus::Done)) << run.err;
        EXPECT_EQ(run.err, "Processing finished! (" + std::to_string(mine.size()) + " records created, " + left_out +
                               " left out)\n");
        const CliOutcome plain = convert(dir, kGeometries[g], {"@mine.dat", "@expected.lcd"});
        ASSERT_EQ(plain.status, code(ExitStatus::Done)) << plain.err;
        EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(dir.file("expected.lcd"))) << games[g];
    }
}

}  // namespace
}  // namespace calvaro::test
