#include "conversion/run/run.hpp"

#include "base/files.hpp"
#include "base/text.hpp"
#include "conversion/history/history_input.hpp"
#include "conversion/history/history_records.hpp"
#include "conversion/history/history_source.hpp"
#include "conversion/layout/display.hpp"
#include "conversion/layout/long_texts.hpp"
#include "conversion/list/list_file.hpp"
#include "conversion/list/output_file.hpp"
#include "conversion/run/host.hpp"
#include "conversion/titles/edit_store.hpp"
#include "conversion/titles/games_list.hpp"

#include <memory>
#include <string>
#include <vector>

namespace calvaro {

namespace {

// The count text, "<entries written> records created", kept up to date one
// entry at a time by adding one to its digits in place.
class CountText {
public:
    const std::string& text() const { return text_; }

    void add_one()
    {
        for (std::size_t at = digits_; at-- > 0;) {
            if (text_[at] != '9') {
                ++text_[at];
                return;
            }
            text_[at] = '0';
        }
        text_.insert(text_.begin(), '1');
        ++digits_;
    }

private:
    std::string text_ = "0 records created";
    std::size_t digits_ = 1;
};

// The entry's first game name, empty when the names line gave none.
std::string_view first_name(const NameList& names)
{
    return names.empty() ? std::string_view() : names.front();
}

}  // namespace

std::string history_refusal(const std::string& path, const RunOptions& options)
{
    if (options.input_stream)
        return {};
    const FileKind kind = file_kind(path);
    if (kind == FileKind::Regular || (kind == FileKind::Stream && options.history_streams))
        return {};
    if (kind == FileKind::None || !options.history_streams)
        return "The history.dat file does not exist!";
    return "The history file " + in_quotes(path) + " is not a regular file.";
}

std::string games_refusal(const std::string& path, GamesList& list)
{
    try {
        list = load_games_list(path);
        return {};
    } catch (const FileError& error) {
        return error.what();
    }
}

namespace {

// The checks made before any file is opened; false when the run must not start.
// A games list, when the settings name one, is read into games.
bool checks_pass(const ConversionSettings& settings, Host& host, const RunOptions& options, std::int64_t& limit,
                 std::optional<GamesList>& games)
{
    if (const std::string refusal = history_refusal(settings.HistPath, options); !refusal.empty()) {
        host.show_error(refusal);
        return false;
    }
    if (settings.LCDPath.empty()) {
        host.show_error("No output file path specified!");
        return false;
    }
    if (const auto refusal = geometry_refusal(settings.RowMode, settings.LCDLength)) {
        host.show_error(*refusal);
        return false;
    }
    if (!settings.GamesPath.empty()) {
        if (const std::string refusal = games_refusal(settings.GamesPath, games.emplace()); !refusal.empty()) {
            host.show_error(refusal);
            return false;
        }
    }
    limit = text_limit(*settings.RowMode, settings.LCDLength);
    return true;
}

}  // namespace

std::optional<std::string> geometry_refusal(std::optional<RowMode> mode, std::int64_t lcd_length)
{
    if (!mode)
        return "Please select the number of LCD rows!";
    if (text_limit(*mode, lcd_length) >= 1)
        return std::nullopt;
    // Says what is wrong: the columns, and the least that the rows need.
    const int rows = row_count(*mode);
    return "The LCD is too small: " + std::to_string(lcd_length) + (lcd_length == 1 ? " column" : " columns") +
           ", and " + std::to_string(rows) + (rows == 1 ? " row needs" : " rows need") + " at least " +
           std::to_string(least_columns(*mode)) + ".";
}

RunOutcome run_conversion(ConversionSettings settings, Host& host, const RunOptions& options, RunSummary* summary)
{
    RunSummary local;
    RunSummary& done = summary != nullptr ? *summary : local;
    done = RunSummary{};
    const bool to_stream = options.output_stream != nullptr || options.output_sink != nullptr;
    std::int64_t limit = 0;
    std::optional<GamesList> games;
    if (!checks_pass(settings, host, options, limit, games))
        return RunOutcome::Refused;

    const std::string& history_path = settings.HistPath;
    const std::string& list_path = settings.LCDPath;
    // A list file that stands now is kept if the run finds nothing to replace it with.
    const bool earlier_list = !to_stream && is_existing_file(list_path);
    if (earlier_list) {
        const std::string question =
            "The file " + in_quotes(file_name_part(list_path)) + " already exists, is it OK to overwrite it?";
        if (host.answered_no(question))
            return RunOutcome::Declined;
    }

    HistoryInput input(history_path, {options.input_stream, options.history_streams}, options.member);
    done.history_name = input.name();
    if (input.archived())
        host.reading_archive(input.name());
    std::unique_ptr<OutputFile> output;
    if (options.output_sink == nullptr)
        output = to_stream ? std::make_unique<OutputFile>(options.output_stream, list_path)
                           : std::make_unique<OutputFile>(list_path, history_path);
    ByteSink& list = output ? *output : *options.output_sink;

    host.set_progress(ProgressText::What, "Processing");
    // "Processing " and the first name of the names last read; the start is kept.
    constexpr std::string_view kProcessing = "Processing ";
    std::string progress(kProcessing);
    CountText count;
    host.set_progress(ProgressText::Count, count.text());
    host.show_progress();

    // The list goes to the file in large blocks.
    ListWriter writer(list, 256 * 1024);
    writer.write_header(settings.Header, settings.Footer);

    long long& record_count = done.records;
    host.set_ruler(ruler_text(limit));

    const DisplayGeometry geometry{*settings.RowMode, settings.LCDLength, settings.Center};
    EditStore* edits = options.edits;
    if (edits != nullptr)
        edits->start_counting();
    done.with_edits = edits != nullptr;
    done.with_games = games.has_value();
    LongTextPrompt prompt{&host, settings.Prompt, edits};

    const std::unique_ptr<HistorySource> source = open_history_source(input, options.encoding, input.name());
    // Kept across entries so their memory is reused.
    HistoryItem item;
    FittedEntry entry;
    while (source->next(item)) {
        if (item.kind == HistoryItem::Kind::PassedOver) {
            ++done.software_biographies;
            continue;
        }
        if (item.kind == HistoryItem::Kind::Names) {
            progress.resize(kProcessing.size());
            append_printable(progress, first_name(item.names));
            host.set_progress(ProgressText::What, progress);
            host.repaint();
            continue;
        }
        if (games && !games->holds_any(item.names)) {
            ++done.left_out;
            continue;
        }
        fit_entry(item.biography, geometry, entry, &prompt, first_name(item.names), edits);
        writer.write_entry(item.names, entry.rows, geometry.mode, geometry.columns, settings.Shared);
        ++record_count;
        count.add_one();
        host.set_progress(ProgressText::Count, count.text());
        host.repaint();
    }

    if (edits != nullptr) {
        done.edits_used = static_cast<long long>(edits->used());
        done.edits_not_used = static_cast<long long>(edits->not_used());
    }
    writer.write_default(settings.DefPre, settings.DefPost);
    host.set_progress(ProgressText::What, "Processing finished!");
    host.set_progress(ProgressText::Count, count.text());
    input.close();
    // A history that gave no entry (a failed download, an empty file) is no
    // reason to lose a list: the new one, never committed, goes with output.
    if (record_count == 0 && earlier_list)
        return RunOutcome::Kept;
    if (output)
        output->commit();
    return RunOutcome::Done;
}

}  // namespace calvaro
