// Fuzzes a whole conversion run. The input's first bytes give the settings and
// the prompt answers; the rest is the history file. Each run is checked against
// what must hold for any input: the list file's frame, its line count against
// the records counted, the ruler, and no file left behind. Each entry the run
// wrote must also be the one that the fitting and layout, written again the
// plain way below, make of the same record, and the prompt must have been
// offered exactly the texts that are too long.

#include "base/byte_stream.hpp"
#include "base/files.hpp"
#include "conversion/conversion_settings.hpp"
#include "conversion/history/archive/archive_members.hpp"
#include "conversion/history/history_source.hpp"
#include "conversion/run/run.hpp"
#include "support/fake_host.hpp"
#include "work_folder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using calvaro::PromptResult;
using calvaro::RowMode;
using calvaro::RunOutcome;
using calvaro::test::FakeHost;

namespace {

// Takes bytes off the front of the input; past its end every byte is 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    unsigned byte()
    {
        if (rest_.empty())
            return 0;
        const auto b = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    // A text of up to max bytes, its length given by the byte before it. Line
    // feeds become carriage returns, so that every line feed of the list file
    // ends one of its lines.
    std::string text(unsigned max)
    {
        const std::size_t n = std::min<std::size_t>(byte() % (max + 1), rest_.size());
        std::string t(rest_.substr(0, n));
        rest_.remove_prefix(n);
        std::replace(t.begin(), t.end(), '\n', '\r');
        return t;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

void put(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        std::abort();
}

std::string get(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The entries again, written the plain way: the records come from the
// engine's history reading, and everything the run makes of them (cutting,
// prompting, four-row splitting, centring, the two lines of an entry) is done
// here without the engine's layout and list code.
struct Oracle {
    RowMode mode = RowMode::Two;
    std::int64_t columns = 0;
    bool center = false;
    std::string shared;
    // The prompt's answers in the order the host gives them, whether it is
    // still asked, and the texts it was offered.
    std::deque<PromptResult> answers;
    bool prompting = false;
    std::vector<std::string> offered;

    // Half the columns on one row, the columns on two, twice them on four.
    std::int64_t limit() const
    {
        return mode == RowMode::One ? columns / 2 : mode == RowMode::Two ? columns : 2 * columns;
    }

    // A text longer than the limit goes to the prompt while it is asked (an
    // answer other than OK keeps the text whole), and is cut to cut_to
    // characters otherwise.
    std::string fitted(const std::string& text, std::int64_t cut_to)
    {
        if (static_cast<std::int64_t>(text.size()) <= limit())
            return text;
        if (!prompting)
            return text.substr(0, static_cast<std::size_t>(cut_to));
        offered.push_back(text);
        PromptResult answer{false, text, false};  // the host's Cancel once its answers run out
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer.dont_prompt_again)
            prompting = false;
        return answer.ok ? answer.text : text;
    }

    // The two rows of a text. On four rows a text wider than the display is
    // split at the last blank from position `columns` down to position 2
    // (counting from 1), which goes to neither row; without one, the first row
    // is the first `columns` characters. The second row is never split again.
    struct Rows {
        std::string first, second;
    };
    Rows rows_of(const std::string& text) const
    {
        const auto width = static_cast<std::size_t>(columns);
        if (mode != RowMode::Four || text.size() <= width)
            return {text, ""};
        for (std::size_t position = width; position >= 2; --position)
            if (text[position - 1] == ' ')
                return {text.substr(0, position - 1), text.substr(position)};
        return {text.substr(0, width), text.substr(width)};
    }

    // With centring, half the room a row leaves in its width goes in front of
    // it; a second row that is empty stays empty.
    void centre(Rows& rows) const
    {
        if (!center)
            return;
        const std::int64_t width = mode == RowMode::One ? columns / 2 : columns;
        const auto centred = [width](const std::string& row) {
            const std::int64_t blanks = (width - static_cast<std::int64_t>(row.size())) / 2;
            return blanks > 0 ? std::string(static_cast<std::size_t>(blanks), ' ') + row : row;
        };
        rows.first = centred(rows.first);
        if (!rows.second.empty())
            rows.second = centred(rows.second);
    }

    // The two lines of the entry for a biography line under these names.
    std::string entry(const std::vector<std::string>& names, const std::string& line)
    {
        std::string description = line;
        std::string copyright = "No mfg/vendor info";
        const std::size_t mark = line.find("(c)");
        if (mark != std::string::npos) {
            // Without the character before the mark, and the line's last one.
            description = line.substr(0, mark == 0 ? 0 : mark - 1);
            copyright = line.substr(mark, line.size() - 1 - mark);
            description = fitted(description, limit() - 1);
            copyright = fitted(copyright, limit());
        }
        Rows desc = rows_of(description);
        Rows copy = rows_of(copyright);
        centre(desc);
        centre(copy);

        const std::string pre_info = desc.second.empty() ? desc.first : desc.first + shared + desc.second;
        std::string out;
        for (std::size_t i = 0; i < names.size(); ++i)
            out += (i > 0 ? "," : "") + names[i] + "," + pre_info;
        out += "\r\n";
        if (mode == RowMode::One) {
            const std::int64_t gap = columns / 2 - static_cast<std::int64_t>(desc.first.size());
            out += std::string(gap > 0 ? static_cast<std::size_t>(gap) : 0, ' ') + copy.first;
        } else {
            out += shared + copy.first;
            if (!copy.second.empty())
                out += shared + copy.second;
        }
        return out + "\r\n";
    }
};

// The records of a history, as the engine reads them: for each biography,
// its names and its line.
struct Record {
    std::vector<std::string> names;
    std::string line;
};

std::vector<Record> records_of(std::string_view history)
{
    calvaro::MemorySource bytes(history);
    const auto source = calvaro::open_history_source(bytes, calvaro::TextEncoding::Auto, "history.dat");
    calvaro::HistoryItem item;
    std::vector<Record> records;
    while (source->next(item))
        if (item.kind == calvaro::HistoryItem::Kind::Biography)
            records.push_back({item.names.strings(), std::string(item.biography)});
    return records;
}

// Shows where an entry of the list differs from the oracle's, then stops.
void check_entry(std::string_view list, std::size_t at, const std::string& expected, std::size_t index)
{
    if (list.substr(at, expected.size()) == expected)
        return;
    std::fprintf(stderr, "broken: entry %zu is not the one the plain layout gives\nexpected: [%s]\nwritten:  [%s]\n",
                 index + 1, expected.c_str(), std::string(list.substr(at, expected.size() + 16)).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    FakeHost host;
    auto& s = host.settings_;

    // Up to 200 columns, so that centring asks for little memory.
    s.LCDLength = static_cast<int>(in.byte() % 201);
    const unsigned flags = in.byte();
    const RowMode modes[] = {RowMode::One, RowMode::Two, RowMode::Four};
    s.RowMode = (flags & 3) == 0 ? std::nullopt : std::optional<RowMode>(modes[(flags & 3) - 1]);
    s.Center = flags & 4;
    s.Prompt = flags & 8;
    const bool earlier_list = flags & 16;
    if (flags & 32)
        host.no_answers_.push_back(true);
    const bool to_stream = flags & 64;  // as calvaro-cli writes to standard output
    s.Header = in.text(32);
    s.Footer = in.text(32);
    s.DefPre = in.text(32);
    s.DefPost = in.text(32);
    s.Shared = in.text(8);
    for (unsigned n = in.byte() % 8; n > 0; --n) {
        const unsigned answer = in.byte();
        host.prompt_answers_.push_back(PromptResult{(answer & 1) != 0, in.text(64), (answer & 2) != 0});
    }
    const bool prompt_at_start = s.Prompt;
    const std::deque<PromptResult> prompt_answers = host.prompt_answers_;

    const fs::path& folder = calvaro::fuzz::work_folder("conversion");
    s.HistPath = (folder / "history.dat").string();
    s.LCDPath = (folder / "list.lcd").string();
    const std::string_view history = in.rest();
    // A history that begins as a .zip, .7z or .gz does would be read by
    // libarchive or zlib, whose own faults must not fail this target: the
    // archive glue has a target of its own (archive-source), and real archives
    // another (history-input).
    if (calvaro::archive_form_of(history) != calvaro::ArchiveForm::None)
        return 0;
    put(s.HistPath, history);
    std::error_code ec;
    fs::remove(s.LCDPath, ec);
    const std::string earlier = "earlier list\r\n";
    if (earlier_list)
        put(s.LCDPath, earlier);

    calvaro::RunOptions options;
    if (to_stream) {
        options.output_stream = std::fopen(s.LCDPath.c_str(), "wb");
        check(options.output_stream != nullptr, "opening the output stream");
    }
    RunOutcome outcome = RunOutcome::Done;
    bool file_error = false;
    try {
        outcome = host.run(options);
    } catch (const calvaro::FileError&) {
        // Only a history.xml that cannot be parsed ends a run here: the
        // earlier list stays as it was.
        file_error = true;
        check(calvaro::history_form_of(history) == calvaro::HistoryForm::Xml, "a file error for a history.dat");
    }
    if (to_stream) {
        check(std::fclose(options.output_stream) == 0, "closing the output stream");
        check(host.events_starting("question: ").empty(), "a question about overwriting a stream");
    }

    // Nothing but the two files stays in the folder.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename();
        check(name == "history.dat" || name == "list.lcd", "a stray file was left in the folder");
    }
    check(get(s.HistPath) == history, "the history file changed");

    if (file_error) {
        if (!to_stream)
            check(earlier_list ? get(s.LCDPath) == earlier : !fs::exists(s.LCDPath), "a failed run touched the list");
        return 0;
    }

    const std::int64_t limit = s.RowMode ? calvaro::text_limit(*s.RowMode, s.LCDLength) : 0;
    if (outcome == RunOutcome::Kept) {
        // A history that gave no entry keeps the list that stood before the run.
        check(earlier_list && !to_stream, "a list kept where none stood");
        check(host.progress_count_ == "0 records created", "a list kept after entries were found");
        check(get(s.LCDPath) == earlier, "a kept list changed");
        return 0;
    }
    if (outcome != RunOutcome::Done) {
        check(outcome == RunOutcome::Declined ? earlier_list && !to_stream : (!s.RowMode || limit < 1),
              "the run stopped for no reason");
        if (to_stream)
            check(get(s.LCDPath).empty(), "a refused run wrote into the stream");
        else
            check(earlier_list ? get(s.LCDPath) == earlier : !fs::exists(s.LCDPath), "a refused run touched the list");
        check(!host.progress_shown_, "a refused run showed progress");
        return 0;
    }
    check(s.RowMode && limit >= 1, "a run started without a usable row count");

    const std::string list = get(s.LCDPath);
    check(starts_with(list, s.Header + "," + s.Footer + "\r\n"), "the list does not start with the header line");
    check(ends_with(list, "\r\ndefault," + s.DefPre + "\r\n" + s.DefPost + "\r\n"),
          "the list does not end with the default entry");

    // Every line ends with CR LF, and there are two lines per record counted.
    std::size_t line_feeds = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\n') {
            check(i > 0 && list[i - 1] == '\r', "a line feed without a carriage return");
            ++line_feeds;
        }
    }
    const std::string& count = host.progress_count_;
    const auto blank = count.find(' ');
    check(blank != std::string::npos && count.substr(blank) == " records created", "the count text");
    const std::size_t records = std::strtoull(count.c_str(), nullptr, 10);
    check(line_feeds == 3 + 2 * records, "the list's lines do not match the records counted");
    check(records > 0 || !earlier_list || to_stream, "a list of no entry replaced the earlier list");
    // Carriage returns never reach a line's text, so "$\rbio" is a "$bio" line too.
    std::string without_cr(history);
    std::erase(without_cr, '\r');
    std::size_t bio_lines = 0;
    for (auto at = without_cr.find("$bio"); at != std::string::npos; at = without_cr.find("$bio", at + 1))
        ++bio_lines;
    if (calvaro::history_form_of(history) == calvaro::HistoryForm::Dat)
        check(records <= bio_lines, "more records than $bio lines");
    check(host.progress_what_ == "Processing finished!", "the last progress text");

    check(host.ruler_.size() == static_cast<std::size_t>(limit) && host.ruler_.back() == '!', "the ruler");

    // Each entry is the one the plain fitting and layout give for its record.
    Oracle oracle{*s.RowMode, s.LCDLength, s.Center, s.Shared, prompt_answers, prompt_at_start, {}};
    const std::vector<Record> expected = records_of(history);
    check(expected.size() == records, "the records read again do not match the records counted");
    std::size_t at = s.Header.size() + 1 + s.Footer.size() + 2;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string entry = oracle.entry(expected[i].names, expected[i].line);
        check_entry(list, at, entry, i);
        at += entry.size();
    }
    check(list.substr(at) == "default," + s.DefPre + "\r\n" + s.DefPost + "\r\n", "what follows the last entry");
    // The prompt was offered exactly the too-long texts, in their order.
    const std::vector<std::string> prompts = host.events_starting("prompt: ");
    check(prompts.size() == oracle.offered.size(), "the number of prompts");
    for (std::size_t i = 0; i < prompts.size(); ++i)
        check(ends_with(prompts[i], "|" + oracle.offered[i]), "a prompt offered another text");
    bool prompting = prompt_at_start;
    for (const auto& event : host.events_)
        if (starts_with(event, "prompt: "))
            check(prompting, "a prompt while prompting was off");
        else if (event == "untick prompt")
            prompting = false;
    return 0;
}
