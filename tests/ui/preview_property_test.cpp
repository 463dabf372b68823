// The preview shows exactly what a run writes: for random biography lines in
// one history file, and every geometry, the preview's rows of each record are
// the rows of the entry that a run writes for it.

#include "support/temp_dir.hpp"
#include "ui/preview.hpp"

#include "base/files.hpp"
#include "conversion/layout/display.hpp"
#include "conversion/run/host.hpp"
#include "conversion/run/run.hpp"

#include <gtest/gtest.h>

#include <random>

using namespace calvaro;
using calvaro::test::TempDir;

namespace {

// The delimiter between rows in the list; the generated lines never hold it.
constexpr char kShared = '~';

// A host that shows nothing and is never asked (prompting is off).
struct QuietHost final : Host {
    void untick_prompt() override {}
    void show_error(const std::string& text) override { ADD_FAILURE() << text; }
    bool answered_no(const std::string&) override { return false; }
    void set_progress(ProgressText, const std::string&) override {}
    void show_progress() override {}
    void repaint() override {}
    void set_ruler(const std::string&) override {}
    PromptResult prompt_for_long_text(const std::string&, const std::string& text) override
    {
        return {false, text, true};
    }
};

struct MemorySink final : ByteSink {
    std::string bytes;
    void write(std::string_view b) override { bytes.append(b); }
};

// A biography line: words of ASCII, Windows-1252 or UTF-8 letters, short or
// long, with or without "(c)".
std::string random_line(std::mt19937& random)
{
    static const char* const kPieces[] = {
        "Moon", "Racer", "Caf\xC3\xA9", "Soci\xC3\xA9t\xC3\xA9",      "\xE9t\xE9", "Deluxe",
        "'96",  "X",     "Flag",        "Superlongwordwithoutblanks", "II",        "-",
        "1981", "Co.",   "\xE2\x80\x93"};
    std::uniform_int_distribution<int> words(0, 14), piece(0, 14), coin(0, 3);
    std::string line;
    const int desc_words = words(random);
    for (int i = 0; i < desc_words; ++i)
        line.append(i > 0 ? " " : "").append(kPieces[piece(random)]);
    if (coin(random) != 0) {
        line += " (c)";
        const int copy_words = words(random);
        for (int i = 0; i < copy_words; ++i)
            line.append(" ").append(kPieces[piece(random)]);
        line += ".";
    }
    if (line.empty() || line[0] == '$')
        line.insert(0, "A");
    return line;
}

// The display rows of one entry of the list: its names line and info line,
// as the display shows them, cut or padded to the columns.
std::vector<std::string> written_rows(const std::string& names_line, const std::string& info_line,
                                      const DisplayGeometry& geometry)
{
    const std::string desc = names_line.substr(names_line.find(',') + 1);
    const auto split = [](const std::string& text) {
        const std::size_t at = text.find(kShared);
        return at == std::string::npos ? std::pair{text, std::string()}
                                       : std::pair{text.substr(0, at), text.substr(at + 1)};
    };
    std::vector<std::string> rows;
    if (geometry.mode == RowMode::One) {
        rows = {desc + info_line};
    } else {
        const auto [desc1, desc2] = split(desc);
        const auto [copy1, copy2] = split(info_line.substr(1));  // the delimiter before the copyright text
        rows = geometry.mode == RowMode::Two ? std::vector{desc1, copy1} : std::vector{desc1, desc2, copy1, copy2};
    }
    for (std::string& row : rows)
        row.resize(static_cast<std::size_t>(geometry.columns), ' ');
    return rows;
}

}  // namespace

TEST(PreviewProperty, ThePreviewShowsTheRowsARunWrites)
{
    std::mt19937 random(20261216);
    std::string history;
    constexpr int kRecords = 120;
    for (int i = 0; i < kRecords; ++i)
        history += "$info=game" + std::to_string(i) + ",\n$bio\n\n" + random_line(random) + "\n$end\n";
    TempDir dir;
    test::write_file(dir.file("history.dat"), history);

    ui::PreviewModel preview;
    preview.load(dir.file("history.dat"));
    ASSERT_EQ(preview.listed_count(), static_cast<std::size_t>(kRecords));

    for (const RowMode mode : {RowMode::One, RowMode::Two, RowMode::Four}) {
        for (int columns = 1; columns <= 80; ++columns) {
            for (const bool center : {false, true}) {
                if (geometry_refusal(mode, columns))
                    continue;
                ConversionSettings settings;
                settings.HistPath = dir.file("history.dat");
                settings.LCDPath = "memory";
                settings.Shared = std::string(1, kShared);
                settings.LCDLength = columns;
                settings.RowMode = mode;
                settings.Center = center;
                MemorySink list;
                RunOptions options;
                options.output_sink = &list;
                QuietHost host;
                ASSERT_EQ(run_conversion(settings, host, options), RunOutcome::Done);

                const DisplayGeometry geometry{mode, columns, center};
                preview.set_geometry(mode, columns, center);
                // The header line, two lines an entry, the default entry.
                std::vector<std::string> lines;
                for (std::size_t from = 0; from < list.bytes.size();) {
                    const std::size_t end = list.bytes.find("\r\n", from);
                    lines.push_back(list.bytes.substr(from, end - from));
                    from = end + 2;
                }
                ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + 2 * kRecords + 2));
                for (std::size_t i = 0; i < kRecords; ++i) {
                    const ui::PreviewDisplay shown = preview.display(i);
                    ASSERT_EQ(shown.rows, written_rows(lines[1 + 2 * i], lines[2 + 2 * i], geometry))
                        << "record " << i << ", " << columns << " columns, " << row_count(mode) << " rows"
                        << (center ? ", centred" : "");
                }
            }
        }
    }
}
