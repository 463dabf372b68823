// Writes a large history file for benchmarks, in one of three layouts, with
// about the density of the public releases (one record per 800 bytes or so):
//   classic  history.dat as of about 2005:
//              $info=name,clone,   $bio   (blank)   Title (c) 1984 Maker.   paragraphs   $end
//   modern   history.dat of today: an age line before the title line, UTF-8
//            titles, and software-list sections ($nes=name,) between the games
//   xml      MAME's history.xml with the same records as modern
// Usage: calvaro-bench-generate OUTPUT MEGABYTES [classic|modern|xml] [SEED]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// All syllables are lowercase ASCII of two or three letters, which the capitalising in next() and
// the four-character software names taken from titles depend on.
const char* const kSyllables[] = {"ka", "ro",  "zan", "mi",  "tel", "vo", "gar", "nix", "lu", "dra",
                                  "pe", "sto", "ry",  "quo", "ban", "fi", "mor", "tek", "sa", "jun"};
const char* const kWords[] = {"the",     "player", "controls", "a",     "ship",    "through", "waves",  "of",
                              "enemies", "and",    "collects", "power", "ups",     "while",   "bosses", "wait",
                              "at",      "end",    "each",     "stage", "scoring", "bonus",   "lives",  "timer"};
// UTF-8 words that modern files hold in some titles.
const char* const kAccented[] = {"Caf\xC3\xA9", "Cr\xC3\xA8me", "\xE2\x80\x93", "Turbo\xE2\x84\xA2",
                                 "\xE5\xBF\x8D\xE8\x80\x85"};
// These become the section tag of a software record, as in "$nes=" in the dat layouts or the list
// attribute in XML.
const char* const kLists[] = {"nes", "snes", "a2600", "megadriv", "gameboy", "msx1_cart", "pce"};
const char* const kSystems[] = {"Nintendo Famicom cart.", "Atari 2600 cart.", "Sega Mega Drive cart.", "MSX cartridge"};

enum class Layout { Classic, Modern, Xml };

// An empty names vector is what marks a software-list record; both writers branch on it.
struct Record {
    std::vector<std::string> names;  // empty for a software list's record
    std::string list;                // the software list's name
    std::string age;                 // the age line, empty in the classic layout
    std::string title;
    std::vector<std::string> paragraphs;
};

// One mt19937 makes every choice in order, so the same layout and seed always give the same
// sequence of records and the same file.
class Generator {
public:
    Generator(Layout layout, unsigned seed) : layout_(layout), random_(seed) {}

    Record next()
    {
        Record r;
        // Classic files never get software records; otherwise pick(10) below 3 makes about three
        // records in ten software ones.
        const bool software = layout_ != Layout::Classic && pick(10) < 3;
        // A name of two to four syllables, for example "ka"+"ro"+"zan" giving "karozan".
        const std::string name = word(2 + static_cast<int>(pick(3)));
        if (software) {
            r.list = kLists[pick(std::size(kLists))];
            // Leaving names empty is what makes append_dat write a "$list=" header and append_xml
            // a software item.
            r.names.clear();
            r.age = std::string(kSystems[pick(std::size(kSystems))]) + " published " + std::to_string(20 + pick(25)) +
                    " years ago:";
        } else {
            r.names.push_back(name);
            // Zero to three clone names follow the parent, each the parent with one lowercase
            // letter added, such as "karozanq".
            for (unsigned c = pick(4); c > 0; --c)
                r.names.push_back(name + static_cast<char>('a' + pick(26)));
            // Arcade age lines name 20 to 44 years; one record in eight takes the Neo-Geo wording
            // instead.
            if (layout_ != Layout::Classic)
                r.age = pick(8) == 0 ? "A " + std::to_string(20 + pick(25)) + "-year-old SNK Neo-Geo MVS Cart."
                                     : "Arcade Video game published " + std::to_string(20 + pick(25)) + " years ago:";
        }
        r.title = word(2);
        // Works because the first syllable is lowercase ASCII: "karo" becomes "Karo".
        r.title[0] = static_cast<char>(r.title[0] - 'a' + 'A');
        // Zero to four more words of one to three syllables each.
        for (unsigned w = pick(5); w > 0; --w)
            r.title.append(" ").append(word(1 + static_cast<int>(pick(3))));
        // About one modern or XML title in six ends with one of the UTF-8 words.
        if (layout_ != Layout::Classic && pick(6) == 0)
            r.title.append(" ").append(kAccented[pick(std::size(kAccented))]);
        if (pick(20) != 0)
            r.title.append(" (c) ")
                .append(std::to_string(1978 + pick(30)))
                .append(" ")
                .append(word(2))
                .append(" Corp.");
        // One to four paragraphs, each of 15 to 74 words.
        for (unsigned p = 1 + pick(4); p > 0; --p) {
            std::string paragraph;
            for (unsigned w = 15 + pick(60); w > 0; --w) {
                paragraph += kWords[pick(std::size(kWords))];
                paragraph += ' ';
            }
            // At least 15 words were added, so the string ends in a space, which becomes the full
            // stop.
            paragraph.back() = '.';
            // Only XML paragraphs get this text, about one in four, so that the escaping of &, <
            // and > is exercised.
            if (layout_ == Layout::Xml && pick(4) == 0)
                paragraph += " Tips & tricks: <none>.";
            r.paragraphs.push_back(std::move(paragraph));
        }
        return r;
    }

private:
    // Gives a value from 0 to n-1; n must not be zero.
    unsigned pick(std::size_t n) { return static_cast<unsigned>(random_() % n); }

    std::string word(int syllables)
    {
        std::string w;
        for (int i = 0; i < syllables; ++i)
            w += kSyllables[pick(std::size(kSyllables))];
        return w;
    }

    Layout layout_;
    std::mt19937 random_;
};

void append_dat(const Record& r, std::string& out)
{
    if (r.names.empty()) {
        // A software header names the list and the title's first four characters, for example
        // "$nes=Karo,"; titles always start with a word of at least four letters.
        out.append("$").append(r.list).append("=").append(r.title.substr(0, 4)).append(",\n");
    } else {
        // Every name, clones included, is followed by a comma, as in "$info=karozan,karozanq,".
        out.append("$info=");
        for (const auto& name : r.names)
            out.append(name).append(",");
        out.append("\n");
    }
    out.append("$bio\n\n");
    // The age line and its blank line appear only in the modern layout, since classic records
    // leave age empty.
    if (!r.age.empty())
        out.append(r.age).append("\n\n");
    out.append(r.title).append("\n\n");
    for (const auto& p : r.paragraphs)
        out.append(p).append("\n\n");
    out.append("$end\n\n");
}

// Replaces only &, < and >; quotes pass unchanged, which is enough for the text element's content.
void append_escaped(const std::string& text, std::string& out)
{
    for (const char c : text)
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
}

void append_xml(const Record& r, std::string& out)
{
    out.append("\t<entry>\n");
    if (r.names.empty()) {
        // List and name go into attributes unescaped; they hold only letters, digits and
        // underscores.
        out.append("\t\t<software>\n\t\t\t<item list=\"").append(r.list).append("\" name=\"");
        out.append(r.title.substr(0, 4)).append("\" />\n\t\t</software>\n");
    } else {
        out.append("\t\t<systems>\n");
        for (const auto& name : r.names)
            out.append("\t\t\t<system name=\"").append(name).append("\" />\n");
        out.append("\t\t</systems>\n");
    }
    // XML records are never classic, so the age line is always there before the title.
    out.append("\t\t<text>\n").append(r.age).append("\n\n");
    append_escaped(r.title, out);
    out.append("\n\n");
    for (const auto& p : r.paragraphs) {
        append_escaped(p, out);
        out.append("\n\n");
    }
    out.append("\t\t</text>\n\t</entry>\n");
}

bool put(std::FILE* out, const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT MEGABYTES [classic|modern|xml] [SEED]\n", argv[0]);
        return 2;
    }
    // MEGABYTES counts mebibytes; text that strtoull cannot read gives 0, and then only the XML
    // header and footer, or nothing, are written.
    const std::uint64_t target = std::strtoull(argv[2], nullptr, 10) * 1024 * 1024;
    Layout layout = Layout::Classic;
    if (argc > 3 && std::strcmp(argv[3], "modern") == 0)
        layout = Layout::Modern;
    else if (argc > 3 && std::strcmp(argv[3], "xml") == 0)
        layout = Layout::Xml;
    else if (argc > 3 && std::strcmp(argv[3], "classic") != 0) {
        std::fprintf(stderr, "%s: unknown layout %s\n", argv[0], argv[3]);
        return 2;
    }
    // Without a SEED argument the seed is 1984, so runs repeat exactly.
    Generator generator(layout, argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1984u);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }

    std::uint64_t written = 0;
    std::uint64_t records = 0;
    // Records collect here and go to the file in pieces of at least 1 MiB; in XML the declaration
    // and opening element start the first one.
    std::string chunk;
    if (layout == Layout::Xml)
        chunk = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"bench\" date=\"2026-12-16\">\n";
    // The test counts bytes still buffered, so generation stops once the target is reached; the
    // file can pass it by up to one record and the footer.
    while (written + chunk.size() < target) {
        const Record record = generator.next();
        if (layout == Layout::Xml)
            append_xml(record, chunk);
        else
            append_dat(record, chunk);
        ++records;
        // For example, with records of about 800 bytes a flush comes after some 1300 records.
        if (chunk.size() >= 1 << 20) {
            if (!put(out, chunk)) {
                std::perror(argv[1]);
                return 1;
            }
            written += chunk.size();
            chunk.clear();
        }
    }
    if (layout == Layout::Xml)
        chunk += "</history>\n";
    // The last partial chunk, with the XML closing tag, is written whether or not it is empty.
    if (!put(out, chunk) || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    written += chunk.size();
    std::printf("%llu records, %llu bytes\n", static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(written));
    return 0;
}
