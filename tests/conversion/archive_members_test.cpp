// Telling an archive by its first bytes, and choosing the member that holds
// the history by the members' names.

#include "conversion/history/archive/archive_members.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace calvaro;

namespace {

// Builds members from names, marking a name as a folder when it ends with "/"; the third field is
// always false here.
std::vector<ArchiveMember> files(const std::vector<std::string>& names)
{
    std::vector<ArchiveMember> members;
    for (const std::string& name : names)
        members.push_back({name, name.ends_with("/"), false});
    return members;
}

}  // namespace

TEST(ArchiveMembers, TheFormIsToldByTheFirstBytes)
{
    using namespace std::string_literals;
    // Each case gives only the first bytes. A sign cut short by one byte, a sign with its last
    // byte changed, empty input, the plain starts "$info=" and "<?xml ", and a sign behind three
    // other bytes are all None. Two bytes are already enough for Gzip.
    const struct {
        std::string bytes;
        ArchiveForm form;
    } cases[] = {
        {"PK\3\4\x14\0"s, ArchiveForm::Zip},
        {"PK\5\6\0\0"s, ArchiveForm::Zip},  // an empty zip
        {"PK\7\x08\0\0"s, ArchiveForm::None},
        {"PK\3"s, ArchiveForm::None},
        {"7z\xBC\xAF\x27\x1C"s, ArchiveForm::SevenZip},
        {"7z\xBC\xAF\x27"s, ArchiveForm::None},
        {"7z\xBC\xAF\x27\x1D"s, ArchiveForm::None},
        {"\x1F\x8B\x08\0\0\0"s, ArchiveForm::Gzip},
        {"\x1F\x8B"s, ArchiveForm::Gzip},
        {"\x1F"s, ArchiveForm::None},
        {""s, ArchiveForm::None},
        {"$info="s, ArchiveForm::None},
        {"<?xml "s, ArchiveForm::None},
        {"\xEF\xBB\xBFPK\3\4"s, ArchiveForm::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(archive_form_of(c.bytes), c.form) << testing::PrintToString(c.bytes);
}

TEST(ArchiveMembers, TheHistoryMemberIsChosenByItsName)
{
    // none stands for a run without --member.
    const std::optional<std::string> none;
    // Without --member, a file's last name part after "/" or "\" is matched in any letter case.
    // The ranks are history.xml, then history.dat, then a single other .xml or .dat. A name ending
    // in "/" is never chosen, and two in the top rank that has any give a reason naming both and
    // --member. With --member, the full name must match letter for letter and name exactly one
    // file.
    const struct {
        const char* name;
        std::vector<std::string> members;
        std::optional<std::string> wanted;
        std::optional<std::size_t> chosen;
        std::vector<std::string> reason_holds;  // when none is chosen
    } cases[] = {
        {"history.xml alone", {"history.xml"}, none, 0, {}},
        {"history.dat in a folder", {"readme.txt", "mame/history.dat"}, none, 1, {}},
        {"any letter case", {"README", "Data/HISTORY.Dat"}, none, 1, {}},
        {"a Windows folder", {"data\\History.xml", "notes.txt"}, none, 0, {}},
        {"history.xml before history.dat", {"history.dat", "x/history.xml"}, none, 1, {}},
        {"a history.xml folder is no file", {"history.xml/", "history.xml/readme.txt", "mame.dat"}, none, 2, {}},
        {"the only .xml or .dat", {"readme.txt", "mame0261.XML"}, none, 1, {}},
        {"a name ending in history.xml is not history.xml", {"myhistory.xml", "history.xml.bak"}, none, 0, {}},
        {"two history.xml",
         {"a/history.xml", "b/HISTORY.XML", "history.dat"},
         none,
         std::nullopt,
         {"more than one history.xml: a/history.xml and b/HISTORY.XML", "--member"}},
        {"two history.dat, no history.xml",
         {"a/history.dat", "b/history.dat"},
         none,
         std::nullopt,
         {"more than one history.dat: a/history.dat and b/history.dat", "--member"}},
        {"two other .xml or .dat",
         {"one.dat", "two.xml", "notes.txt"},
         none,
         std::nullopt,
         {"more than one .xml or .dat file: one.dat and two.xml", "--member"}},
        {"no history file",
         {"readme.txt", "docs/", "docs/a.txt"},
         none,
         std::nullopt,
         {"no history file", "its files: readme.txt and docs/a.txt"}},
        {"no file at all", {"docs/"}, none, std::nullopt, {"no history file", "it holds no file at all"}},
        {"nothing", {}, none, std::nullopt, {"it holds no file at all"}},
        {"--member by its full name", {"history.xml", "old/history.dat"}, "old/history.dat", 1, {}},
        {"--member takes any name", {"history.xml", "readme.txt"}, "readme.txt", 1, {}},
        {"--member needs the same letters",
         {"history.xml", "readme.txt"},
         "README.TXT",
         std::nullopt,
         {"no member named \"README.TXT\"", "its files: history.xml and readme.txt"}},
        {"--member needs the full name", {"old/history.dat"}, "history.dat", std::nullopt, {"no member named"}},
        {"--member names a folder", {"old/", "old/history.dat"}, "old/", std::nullopt, {"no member named \"old/\""}},
        {"--member names two",
         {"history.dat", "history.dat"},
         "history.dat",
         std::nullopt,
         {"2 members named \"history.dat\""}},
    };
    for (const auto& c : cases) {
        // choose_member sees the whole list at once and returns either the chosen index or a
        // reason.
        const MemberChoice choice = choose_member(files(c.members), c.wanted);
        EXPECT_EQ(choice.index, c.chosen) << c.name;
        // A reason is given exactly when nothing is chosen.
        EXPECT_EQ(choice.reason.empty(), c.chosen.has_value()) << c.name;
        for (const std::string& part : c.reason_holds)
            EXPECT_NE(choice.reason.find(part), std::string::npos) << c.name << ": " << choice.reason;
    }
}

TEST(ArchiveMembers, AMessageListsTenNamesAtMost)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back("file" + std::to_string(i) + ".txt");
    // Twelve names show the first ten and "and 2 more".
    EXPECT_EQ(choose_member(files(names), std::nullopt).reason,
              "it holds no history file (history.xml, history.dat or another .xml or .dat file); its files: "
              "file1.txt, file2.txt, file3.txt, file4.txt, file5.txt, file6.txt, file7.txt, file8.txt, file9.txt, "
              "file10.txt and 2 more");
    names.resize(10);
    // After resize keeps file1 to file10, all ten are listed, the last after "and", because "x"
    // names no member.
    EXPECT_EQ(choose_member(files(names), "x").reason,
              "it holds no member named \"x\"; its files: file1.txt, file2.txt, file3.txt, file4.txt, file5.txt, "
              "file6.txt, file7.txt, file8.txt, file9.txt and file10.txt");
}

// The chooser keeps the first ten names that fit a rule, and counts the rest.
TEST(ArchiveMembers, AChoiceAmongManyMembersCountsWhatItDoesNotList)
{
    MemberChooser candidates(std::nullopt);
    // Members arrive one at a time. count() counts every one, but the reason lists only ten, so
    // 5000 names leave "4990 more".
    for (int i = 0; i < 5000; ++i)
        candidates.add({"f" + std::to_string(i) + ".dat"});
    EXPECT_EQ(candidates.count(), 5000u);
    EXPECT_EQ(candidates.choice().reason,
              "it holds no history.xml or history.dat, and more than one .xml or .dat file: f0.dat, f1.dat, f2.dat, "
              "f3.dat, f4.dat, f5.dat, f6.dat, f7.dat, f8.dat, f9.dat and 4990 more; name the one to read with "
              "calvaro-cli --member");
    // A history.xml in mixed letter case outranks all 5000 .dat names though it comes last. Its
    // index, 5000, is its place in the order added.
    candidates.add({"deep/History.Xml"});
    const MemberChoice choice = candidates.choice();
    EXPECT_EQ(choice.index, 5000u);
    EXPECT_EQ(choice.name, "deep/History.Xml");

    // With --member given as "x.dat", three members of that name give a reason counting all three.
    MemberChooser named(std::string("x.dat"));
    for (int i = 0; i < 3; ++i)
        named.add({"x.dat"});
    EXPECT_EQ(named.choice().reason, "it holds 3 members named \"x.dat\", which --member cannot tell apart");
}

TEST(ArchiveMembers, FromAPipeTheFirstHistoryFileIsTaken)
{
    const struct {
        const char* name;
        bool folder;
        const char* wanted;  // nothing when null
        bool taken;
    } cases[] = {
        {"history.dat", false, nullptr, true}, {"x/HISTORY.XML", false, nullptr, true},
        {"history.xml", true, nullptr, false},  // a folder
        {"mame.xml", false, nullptr, false},    // only history.xml or history.dat
        {"mame.xml", false, "mame.xml", true}, {"history.xml", false, "mame.xml", false},
    };
    // is_streamed_choice judges each member as it arrives, without seeing later ones. Without
    // --member it takes only a file whose last part is history.xml or history.dat, in any case.
    // With --member it takes only the exact name.
    for (const auto& c : cases) {
        ArchiveMember member;
        member.name = c.name;
        member.folder = c.folder;
        // A null wanted means no --member.
        const std::optional<std::string> wanted = c.wanted ? std::optional<std::string>(c.wanted) : std::nullopt;
        EXPECT_EQ(is_streamed_choice(member, wanted), c.taken) << c.name;
    }

    // Given the names seen and a count of further members not listed (3 here), the reason lists
    // the names and then "and 3 more". With no names and a count of 0, it says there is no file at
    // all.
    EXPECT_EQ(no_streamed_choice_reason(files({"a.txt", "mame.xml"}), 3, std::nullopt),
              "it holds no history.xml or history.dat, the only members read from a pipe; its files: a.txt, mame.xml "
              "and 3 more");
    EXPECT_EQ(no_streamed_choice_reason({}, 0, "x.dat"), "it holds no member named \"x.dat\"; it holds no file at all");
}

TEST(ArchiveMembers, MessageNames)
{
    // The archive's path and the member's name are joined by ": ".
    EXPECT_EQ(member_display_name("/dl/history.zip", "history.xml"), "/dl/history.zip: history.xml");
    // The message names the form the history file does have: a plain file for None, a .gz file for
    // Gzip.
    EXPECT_EQ(member_not_applicable("h.dat", ArchiveForm::None),
              "--member names a member of a .zip or .7z archive, but the history file \"h.dat\" is a plain file");
    EXPECT_EQ(member_not_applicable("h.gz", ArchiveForm::Gzip),
              "--member names a member of a .zip or .7z archive, but the history file \"h.gz\" is a .gz file");
}

// A member's name is someone else's bytes: wherever a message shows one (the
// list of files, the members that tell no choice apart, the name of the
// member read), its control characters are "?", so that it can neither drive
// a terminal nor forge a line of the message. Lone bytes 0x80 to 0x9F are
// Windows-1252 text and stay; U+0080 to U+009F in UTF-8 are C1 controls and go.
TEST(ArchiveMembers, MessagesShowMemberNamesPrintable)
{
    // Each raw name is paired with the form messages must show it in; the last name keeps every
    // byte.
    const struct {
        std::string name;
        std::string shown;
    } names[] = {
        {"\x1b]0;PWNED\x07red", "?]0;PWNED?red"},
        {"a\nFAKE LINE", "a?FAKE LINE"},
        {"\x1b[2J\x1b[1;1Hcr\rdel\x7f", "?[2J?[1;1Hcr?del?"},
        {"c1\xc2\x9b"
         "31m\xc2\x9d"
         "0;x\xc2\x9c",
         "c1?31m?0;x?"},
        {"\x80uro \x9b\x9f \xc3\xa9t\xc3\xa9", "\x80uro \x9b\x9f \xc3\xa9t\xc3\xa9"},
    };
    // Flags bytes below 0x20, 0x7F, and 0xC2 followed by 0x80 to 0x9F, the bytes the rule above
    // replaces. A lone 0x80 to 0x9F passes, so the last name is not flagged. In the C1 case,
    // "c1\xc2\x9b" shows as "c1?", two bytes becoming one "?".
    const auto holds_control = [](const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // At the last byte next is 0, so a 0xC2 that ends the text is not flagged.
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F))
                return true;
        }
        return false;
    };
    for (const auto& n : names) {
        // Each name goes through all six kinds of message. Each message must hold the printable
        // form and no control byte anywhere, including in the text around the name.
        const struct {
            const char* what;
            std::string message;
            std::string holds;
        } messages[] = {
            {"its files", choose_member(files({"readme.txt", n.name + ".txt"}), std::nullopt).reason,
             "its files: readme.txt and " + n.shown + ".txt"},
            {"more than one history.xml",
             choose_member(files({n.name + "/history.xml", "history.xml"}), std::nullopt).reason,
             "more than one history.xml: " + n.shown + "/history.xml and history.xml;"},
            {"more than one .dat", choose_member(files({n.name + ".dat", "b.dat"}), std::nullopt).reason,
             "more than one .xml or .dat file: " + n.shown + ".dat and b.dat;"},
            {"no member so named", choose_member(files({n.name + ".txt"}), n.name).reason,
             "no member named \"" + n.shown + "\"; its files: " + n.shown + ".txt"},
            {"from a pipe", no_streamed_choice_reason(files({n.name + ".txt"}), 2, std::nullopt),
             "its files: " + n.shown + ".txt and 2 more"},
            {"the member read", member_display_name(n.name + ".zip", n.name + "/history.dat"),
             n.shown + ".zip: " + n.shown + "/history.dat"},
        };
        for (const auto& m : messages) {
            EXPECT_NE(m.message.find(m.holds), std::string::npos)
                << m.what << ": " << testing::PrintToString(m.message);
            EXPECT_FALSE(holds_control(m.message)) << m.what << ": " << testing::PrintToString(m.message);
        }
    }
}
