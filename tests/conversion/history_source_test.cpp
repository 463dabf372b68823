// Record sources: what the run is handed for history.dat, old and new, and for
// history.xml.

#include "base/files.hpp"
#include "conversion/history/history_source.hpp"
#include "conversion/history/line_reader.hpp"
#include "conversion/history/xml_source.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calvaro;

namespace {

// Each item as one readable text.
std::vector<std::string> items_of(HistorySource& source)
{
    // Gathers the items a source hands out until next() returns false, each turned into one line
    // of text, so that a whole reading can be compared with a vector of strings.
    std::vector<std::string> items;
    // One item is reused for every call to next(), so each case below copies out what it needs
    // before the loop asks for the next one.
    HistoryItem item;
    while (source.next(item)) {
        switch (item.kind) {
        case HistoryItem::Kind::Names: {
            std::string names;
            // Each name is followed by a comma, so the names PACMAN and PUCKMAN give "names
            // PACMAN,PUCKMAN," and an empty list gives "names ".
            for (const auto& name : item.names)
                names.append(name).append(",");
            items.push_back("names " + names);
            break;
        }
        // The biography is copied into a std::string at once, so the list keeps its own text
        // whatever next() later does with the item.
        case HistoryItem::Kind::Biography: items.push_back("bio " + std::string(item.biography)); break;
        case HistoryItem::Kind::PassedOver: items.push_back("passed over"); break;
        }
    }
    return items;
}

// Reads a whole byte string as a history file, telling its form from its first bytes as a run
// does; Auto is the default encoding.
std::vector<std::string> items_of(const std::string& bytes, TextEncoding encoding = TextEncoding::Auto)
{
    MemorySource memory(bytes);
    // The source reads through memory, so both must live until items_of has gathered everything,
    // which is why the items are collected here and not returned as a source.
    const auto source = open_history_source(memory, encoding, "history");
    return items_of(*source);
}

using Items = std::vector<std::string>;

// One named case: the bytes of a history file and the items they must give, in order.
struct SourceCase {
    const char* name;
    std::string bytes;
    Items items;
};

}  // namespace

TEST(DatSource, ModernRecords)
{
    // In "a software record is passed over and keeps the names", "$end" and then "$bio" after the
    // software record give a second biography under the names PACMAN. A 300-byte list name is
    // still a software-list line. The same 300 bytes without "=" are not a software-list line, so
    // their "$bio" gives a biography with no names item before it.
    const SourceCase cases[] = {
        {"an age line is passed over",
         "$info=pacman,\n$bio\n\nArcade Video game published 42 years ago:\n\nPac-Man (c) 1980 Namco.\n$end\n",
         {"names PACMAN,", "bio Pac-Man (c) 1980 Namco."}},
        {"only one age line is passed over",
         "$info=a,\n$bio\nA 1-year-old game\nA 2-year-old game\nTitle (c) 1\n",
         {"names A,", "bio A 2-year-old game"}},
        {"a blank-only line after the age line is the biography line",
         "$info=a,\n$bio\nX published 3 years ago:\n  \nTitle (c) 1\n",
         {"names A,", "bio   "}},
        {"the file ends after the age line", "$info=a,\n$bio\nX published 3 years ago:\n\n", {"names A,"}},
        {"an age line later in the biography is text",
         "$info=a,\n$bio\nTitle (c) 1\nX published 3 years ago:\n",
         {"names A,", "bio Title (c) 1"}},
        {"a software record is passed over and keeps the names",
         "$info=pacman,\n$bio\nPac-Man (c) 1980\n$end\n$nes=pacman,\n$bio\nNES published 9 years ago:\nPac NES (c) "
         "1984\n$end\n$bio\nAgain (c) 1\n",
         {"names PACMAN,", "bio Pac-Man (c) 1980", "passed over", "bio Again (c) 1"}},
        {"a record with names and a software list is written under the names",
         "$nes=smb,\n$info=smb,\n$bio\nSuper (c) 1985\n",
         {"names SMB,", "bio Super (c) 1985"}},
        {"software list first in the file",
         "$a2600=pacman,\n$bio\n\nPac 2600 (c) 1982\n$info=x,\n$bio\nX (c) 1\n",
         {"passed over", "names X,", "bio X (c) 1"}},
        {"lines of the biography search are never software-list lines",
         "$info=a,\n$bio\n$nes=a,\n$end\n$bio\nB (c) 2\n",
         {"names A,", "bio $nes=a,", "bio B (c) 2"}},
        {"a long software-list name", "$" + std::string(300, 'a') + "=x,\n$bio\nS (c) 1\n", {"passed over"}},
        {"a long line that only looks like one", "$" + std::string(300, 'a') + "\n$bio\nS (c) 1\n", {"bio S (c) 1"}},
        {"classic lines are untouched",
         "$info=moonrace,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n",
         {"names MOONRACE,", "bio Moon Racer (c) 1981 Example Corp."}},
    };
    // Each case is read under Auto, the encoding a run uses unless told otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(items_of(c.bytes), c.items) << c.name;
}

TEST(DatSource, ByteOrderMarkAndEncoding)
{
    const std::string utf8 = "\xEF\xBB\xBF$info=caf\xC3\xA9,\n$bio\nCaf\xC3\xA9 (c) 1\n";
    // Under Auto and Utf8 the UTF-8 mark is dropped and C3 A9 becomes the single byte E9, so the
    // names and the text come out in Windows-1252.
    EXPECT_EQ(items_of(utf8, TextEncoding::Auto), (Items{"names CAF\xE9,", "bio Caf\xE9 (c) 1"}));
    EXPECT_EQ(items_of(utf8, TextEncoding::Utf8), (Items{"names CAF\xE9,", "bio Caf\xE9 (c) 1"}));
    // bytes keeps every byte, the mark too: the first line is then no names line.
    EXPECT_EQ(items_of(utf8, TextEncoding::Bytes), (Items{"bio Caf\xC3\xA9 (c) 1"}));
    // A Windows-1252 file reads as before under auto.
    const std::string cp1252 = "$info=caf\xE9,\n$bio\nCaf\xE9 (c) 1\n";
    EXPECT_EQ(items_of(cp1252, TextEncoding::Auto), (Items{"names CAF\xE9,", "bio Caf\xE9 (c) 1"}));
    // E9 alone is no UTF-8, so when UTF-8 is forced it becomes "?" in both the names and the text.
    EXPECT_EQ(items_of(cp1252, TextEncoding::Utf8), (Items{"names CAF?,", "bio Caf? (c) 1"}));
}

TEST(HistorySource, FormFromTheFirstBytes)
{
    struct Case {
        std::string bytes;
        HistoryForm form;
    };
    // A UTF-8 mark and blanks, tabs, CRs and LFs are passed over, then "<history" or "<?xml" makes
    // the file XML. "<hist" is too short to match, a mark cut to two bytes is not passed over, and
    // an empty file is Dat.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><history/>", HistoryForm::Xml},
        {"<history/>", HistoryForm::Xml},
        {"\xEF\xBB\xBF \t\r\n<history>", HistoryForm::Xml},
        {"\n\n  <?xml", HistoryForm::Xml},
        {"$info=a,", HistoryForm::Dat},
        {"<historyx", HistoryForm::Xml},  // the first bytes decide; expat judges the rest
        {"<hist", HistoryForm::Dat},
        {"\xEF\xBB<history>", HistoryForm::Dat},
        {"x<history>", HistoryForm::Dat},
        {"", HistoryForm::Dat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(history_form_of(c.bytes), c.form) << testing::PrintToString(c.bytes);
}

// A file that begins with more blanks than are held while its form is told
// still reads line for line as it would have.
TEST(HistorySource, ManyLeadingBlanks)
{
    // Each run of 100 KiB is longer than what is held while the form is told, so the reader must
    // go on from where form detection stopped.
    const std::string lines(100 * 1024, '\n');
    const std::string blanks(100 * 1024, ' ');
    const std::string crs(100 * 1024, '\r');
    const std::string record = "$info=a,\n$bio\nA (c) 1\n";
    EXPECT_EQ(items_of(lines + record), (Items{"names A,", "bio A (c) 1"}));
    // The blanks and "$info" share one line, so that line starts with a blank and gives no names.
    EXPECT_EQ(items_of(lines + blanks + record), (Items{"bio A (c) 1"}));           // " $info" is no names line
    EXPECT_EQ(items_of(lines + crs + record), (Items{"names A,", "bio A (c) 1"}));  // "\r$info" is one
    // Here the blanks end at the first LF and form a line of their own, so "$info" still starts a
    // line.
    EXPECT_EQ(items_of(blanks + lines + record), (Items{"names A,", "bio A (c) 1"}));
    // Bytes keeps the mark, but the first LF ends the line that holds it, so "$info" starts a
    // clean line.
    EXPECT_EQ(items_of("\xEF\xBB\xBF" + lines + record, TextEncoding::Bytes), (Items{"names A,", "bio A (c) 1"}));
    // The mark, the blanks and the CRs all stand on the line that "$info" ends, so that line is no
    // names line.
    EXPECT_EQ(items_of("\xEF\xBB\xBF" + blanks + crs + "$info=b,\n$bio\nB (c) 1\n", TextEncoding::Bytes),
              (Items{"bio B (c) 1"}));
    // 200 KiB of leading whitespace still leaves the "<history>" that makes the form XML.
    EXPECT_EQ(items_of(lines + blanks +
                       "<history><entry><systems><system name='x'/></systems><text>X</text>"
                       "</entry></history>"),
              (Items{"names X,", "bio X"}));
}

namespace {

// Every XML case is read at several chunk sizes, since expat splits text and
// tags at the ends of chunks.
Items xml_items(const std::string& xml, std::size_t chunk_size)
{
    // chunk_size is how many bytes go to the parser at a time. Sizes as small as one byte cut
    // every tag, entity and multi-byte character in two.
    MemorySource memory(xml);
    XmlSource source(memory, "history.xml", {}, chunk_size);
    return items_of(source);
}

// 1, 2, 3 and 7 put the chunk ends at every place in short cases. 4096 takes each case here in one
// chunk.
constexpr std::size_t kChunkSizes[] = {1, 2, 3, 7, 4096};

std::string entry(const std::string& inside)
{
    return "<entry>" + inside + "</entry>";
}

std::string history(const std::string& inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"1\">\n" + inside + "\n</history>\n";
}

// Two systems, so the entry gives "names PACMAN,PUCKMAN,".
const std::string kPacman = "<systems><system name=\"pacman\"/><system name=\"puckman\"/></systems>";

}  // namespace

TEST(XmlSource, Entries)
{
    // "an entry inside an entry is part of it" shows nesting: the inner systems add INNER to the
    // outer names, and the inner text, being the first text element, is the biography. The
    // external DTD case gives "AB", because "&ext;" expands to nothing when nothing is loaded.
    const SourceCase cases[] = {
        {"names and the first text line",
         history(entry(kPacman + "<text>\nPac-Man (c) 1980 Namco.\n\nMore.\n</text>")),
         {"names PACMAN,PUCKMAN,", "bio Pac-Man (c) 1980 Namco."}},
        {"an age line is passed over",
         history(entry(kPacman + "<text>Arcade Video game published 46 years ago:\n\n\nPac-Man (c) 1980\n</text>")),
         {"names PACMAN,PUCKMAN,", "bio Pac-Man (c) 1980"}},
        {"text before systems, and several systems elements add up",
         history(entry("<text>T (c) 1</text><systems><system name='a'/></systems><x><systems><y><system "
                       "name='b'/></y></systems></x>")),
         {"names A,B,", "bio T (c) 1"}},
        {"names left out: empty, missing, with a comma, a CR or a LF, and outside systems",
         history(entry("<system name='out'/><systems><system name=''/><system/><system name='a,b'/><system "
                       "name='c&#13;d'/><system name='e&#10;f'/><system name='ok'/></systems><text>T</text>")),
         {"names OK,", "bio T"}},
        {"only the first text element counts, with the text of elements inside it",
         history(entry(kPacman + "<text>T<i>it</i>le (c) 1</text><text>Second</text>")),
         {"names PACMAN,PUCKMAN,", "bio Title (c) 1"}},
        {"entities, character references and CDATA are decoded, names converted",
         history(entry("<systems><system name='caf&#233;'/></systems><text><![CDATA[Caf\xC3\xA9 & "
                       "<Co>]]> &amp; &#8364; (c) 1</text>")),
         {"names CAF\xE9,", "bio Caf\xE9 & <Co> & \x80 (c) 1"}},
        {"carriage returns are dropped, and a line ends at a CR LF or a lone CR as XML reads them",
         history(entry(kPacman + "<text>\r\n&#13;A&#13;B (c) 1\rC\r\n</text>")),
         {"names PACMAN,PUCKMAN,", "bio AB (c) 1"}},
        {"a blank-only line is the biography line",
         history(entry(kPacman + "<text>\n \t\nT</text>")),
         {"names PACMAN,PUCKMAN,", "bio  \t"}},
        {"a software-only entry is passed over",
         history(entry("<software><item list='nes' name='smb'/></software><text>Super (c) 1985</text>")),
         {"passed over"}},
        {"an entry without text, or without a line in it, writes nothing",
         history(entry(kPacman) + entry(kPacman + "<text>\n\n</text>") + entry(kPacman + "<text/>")),
         {}},
        {"an age line alone writes nothing", history(entry(kPacman + "<text>X published 1 year ago:</text>")), {}},
        {"an entry inside an entry is part of it",
         history(entry(kPacman + "<entry><systems><system name='inner'/></systems><text>Inner</text></entry>"
                                 "<text>Outer</text>")),
         {"names PACMAN,PUCKMAN,INNER,", "bio Inner"}},
        {"entries in file order",
         history(entry("<systems><system name='a'/></systems><text>A</text>") +
                 entry("<systems><system name='b'/></systems><text>B</text>")),
         {"names A,", "bio A", "names B,", "bio B"}},
        {"other elements and attributes are ignored",
         history("<meta x='1'><text>not an entry</text></meta>" +
                 entry("<systems kind='x'><system name='a' year='1980'/></systems><text lang='en'>A</text>")),
         {"names A,", "bio A"}},
        {"a DOCTYPE that declares nothing",
         "<?xml version='1.0'?><!DOCTYPE history><history>" + entry(kPacman + "<text>A</text>") + "</history>",
         {"names PACMAN,PUCKMAN,", "bio A"}},
        {"an external DTD is never read",
         "<?xml version='1.0'?><!DOCTYPE history SYSTEM 'file:///etc/hostname'><history>" +
             entry(kPacman + "<text>A&ext;B</text>") + "</history>",
         {"names PACMAN,PUCKMAN,", "bio AB"}},
    };
    // Every case must give the same items at every chunk size.
    for (const auto& c : cases)
        for (const std::size_t chunk : kChunkSizes)
            EXPECT_EQ(xml_items(c.bytes, chunk), c.items) << c.name << ", chunks of " << chunk;
}

namespace {

// A history.xml with one fault, and the start of the message it must give.
struct BadXml {
    const char* name;
    std::string bytes;
    // A part of the message, searched for anywhere in what(). Short parts such as ": undefined
    // entity" check only the reason, not the position.
    std::string message;
};

// Each byte string is a whole file, not wrapped by history(), so the positions count from its
// first byte.
const BadXml kBadXml[] = {
    {"mismatched tag", "<history>\n<entry><text>x</tex></entry></history>",
     "Cannot read the history file \"history.xml\": line 2, column 17: mismatched tag"},
    {"unclosed root", "<history><entry></entry>", "Cannot read the history file \"history.xml\": line 1, column 25: "},
    {"junk after the root", "<history/>x", "Cannot read the history file \"history.xml\": line 1, column 11: "},
    {"undefined entity", "<history><entry><text>&nope;</text></entry></history>", ": undefined entity"},
    {"not UTF-8", "<history><entry><text>caf\xE9</text></entry></history>", ": not well-formed"},
    // history.xml has no DTD: what an internal subset declares is refused
    // before any entity could be expanded, at the last token of the first
    // declaration.
    {"an entity", "<?xml version='1.0'?>\n<!DOCTYPE history [\n <!ENTITY co 'Namco'>]>\n<history/>",
     "Cannot read the history file \"history.xml\": line 3, column 14: it declares entities, which a history file "
     "never does"},
    {"an external entity", "<!DOCTYPE history [<!ENTITY ext SYSTEM 'file:///etc/hostname'>]><history/>",
     ": line 1, column 62: it declares entities"},
    {"a parameter entity", "<!DOCTYPE history [<!ENTITY % p '<!ENTITY e \"x\">'> %p;]><history/>",
     ": it declares entities"},
    {"an unparsed entity", "<!DOCTYPE history [<!ENTITY u SYSTEM 'u.png' NDATA png>]><history/>",
     ": it declares entities"},
    {"entity bomb",
     "<?xml version='1.0'?><!DOCTYPE h [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
     "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"
     "&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;"
     "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'><!ENTITY g "
     "'&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'>]><h><entry><text>&g;</text></entry></h>",
     ": line 1, column 46: it declares entities, which a history file never does"},
    {"an element declaration", "<!DOCTYPE history [<!ELEMENT history ANY>]><history/>",
     ": line 1, column 38: it has a DTD, which a history file never has"},
    {"an attribute list", "<!DOCTYPE history [<!ATTLIST history version CDATA '1'>]><history/>",
     ": it has a DTD, which a history file never has"},
    {"a notation", "<!DOCTYPE history [<!NOTATION png SYSTEM 'image/png'>]><history/>",
     ": it has a DTD, which a history file never has"},
    {"an internal subset without declarations", "<!DOCTYPE history [ <!-- --> ]><history/>",
     ": it has a DTD, which a history file never has"},
    {"a parameter entity that is never declared, before an entity",
     "<!DOCTYPE history [%p;<!ENTITY e 'x'>]><history><entry><text>&e;</text></entry></history>",
     ": it has a DTD, which a history file never has"},
};

}  // namespace

TEST(XmlSource, MalformedFilesAreFileErrors)
{
    for (const auto& bad : kBadXml) {
        for (const std::size_t chunk : kChunkSizes) {
            // A case that returns without throwing is itself a failure, whatever items it gave.
            try {
                xml_items(bad.bytes, chunk);
                ADD_FAILURE() << bad.name << ": no error, chunks of " << chunk;
            } catch (const FileError& error) {
                EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                    << bad.name << ", chunks of " << chunk << ": " << error.what();
            }
        }
    }
}

// The position of an error counts the blanks that were passed over before the
// first "<".
TEST(XmlSource, ErrorPositionsCountLeadingBlanks)
{
    MemorySource memory("\xEF\xBB\xBF\n\n  <history>\n<a></b></history>");
    const auto source = open_history_source(memory, TextEncoding::Auto, "h.xml");
    HistoryItem item;
    try {
        // A single next() must reach the mismatched tag, since the file holds no complete entry to
        // hand out before it.
        source->next(item);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read the history file \"h.xml\": line 4, column 6: mismatched tag");
    }
}

// The entries that end before a fault come out before its error, whatever the
// chunks: what is read does not depend on where they end.
TEST(XmlSource, EntriesBeforeAFaultComeOutFirst)
{
    // The first entry gives names and a biography. The second has an empty systems element and no
    // system name. The third entry has a mismatched tag.
    const std::string xml = "<history>" + entry("<systems><system name='a'/></systems><text>A</text>") +
                            entry("<systems/><text>software</text>") + "<entry><text>x</tex></entry></history>";
    for (const std::size_t chunk : kChunkSizes) {
        MemorySource memory(xml);
        XmlSource source(memory, "history.xml", {}, chunk);
        // The items are declared outside the try so that those gathered before the throw can still
        // be compared after it.
        Items items;
        try {
            HistoryItem item;
            while (source.next(item))
                items.push_back(item.kind == HistoryItem::Kind::Biography
                                    ? "bio " + std::string(item.biography)
                                    : std::to_string(static_cast<int>(item.kind)));
            ADD_FAILURE() << "no error, chunks of " << chunk;
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("mismatched tag"), std::string::npos) << error.what();
        }
        // The kinds print as numbers: the names item of the first entry as 0, and the second entry
        // as 2. Items come out in this order at every chunk size, even when one chunk already
        // holds the fault.
        EXPECT_EQ(items, (Items{"0", "bio A", "2"})) << "chunks of " << chunk;
    }
}
