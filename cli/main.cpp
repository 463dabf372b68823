// calvaro-cli: converts a history file into a list file from the command line.
// Its exit statuses are in exit_status.hpp.

#include "console_host.hpp"
#include "console_output.hpp"
#include "exit_status.hpp"
#include "options.hpp"
#include "preview.hpp"
#include "terminal.hpp"

#include "base/files.hpp"
#include "base/local_time.hpp"
#include "base/temporary_path.hpp"
#include "base/text.hpp"
#include "conversion/history/archive/archive_members.hpp"
#include "conversion/run/run.hpp"
#include "conversion/titles/edit_store.hpp"
#include "settings/settings_store.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void print_error(const std::string& text)
{
    // Messages name files and what they hold: no control character of theirs
    // reaches the terminal.
    calvaro::cli::write_text(stderr, "calvaro-cli: " + calvaro::printable_lines(text) + "\n");
}

// Loading a settings file takes the defaults for a file it cannot read; one
// named on the command line must be there, so that a mistyped name is not missed.
calvaro::ConversionSettings load_named_settings(const std::string& path)
{
    const auto fail = [&path](int error) {
        throw calvaro::FileError("Cannot read the settings file " + calvaro::in_quotes(path) + ": " +
                                 std::strerror(error));
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        fail(EISDIR);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        fail(errno);
    std::fclose(file);
    return calvaro::load_settings(path);
}

int convert(const calvaro::cli::CommandLine& command)
{
    using namespace calvaro;
    cli::Console console = cli::Console::standard();
    if (command.prompt && !console.ask) {
        print_error("--prompt needs a terminal to ask on");
        return code(cli::ExitStatus::Usage);
    }

    std::optional<cli::ConsoleHost> host;
    RunSummary summary;
    RunOutcome outcome = RunOutcome::Done;
    try {
        ConversionSettings settings = command.settings(
            command.settings_file.empty() ? ConversionSettings{} : load_named_settings(command.settings_file));
        RunOptions options;
        options.encoding = command.encoding;
        options.member = command.member;
        // The history may come through a pipe: "-" for standard input, or a path
        // that names a pipe or a device (such as <(zcat history.dat.gz)).
        options.history_streams = true;
        if (settings.HistPath == "-")
            options.input_stream = stdin;
        // Read before anything is written: a broken edits file refuses the run.
        std::optional<EditStore> edits;
        if (command.edits)
            options.edits = &edits.emplace(*command.edits);
        if (command.preview) {
            const int status = cli::show_preview(*command.preview, settings, options, stdout, stderr);
            return std::fflush(stdout) == 0 ? status : code(cli::ExitStatus::FileError);
        }
        if (settings.LCDPath == "-") {
            options.output_stream = stdout;
            // A list shown on the terminal would mix with a self-updating line.
            if (cli::is_terminal(1))
                console.err_is_terminal = false;
        }
        host.emplace(std::move(settings), cli::ConsoleHost::Flags{command.force, command.quiet}, console);
        outcome = run_conversion(host->settings(), *host, options, &summary);
        if (outcome != RunOutcome::Done && outcome != RunOutcome::Kept)
            return code(cli::ExitStatus::NotDone);
    } catch (const FileError& error) {
        if (host)
            host->end_progress_line();
        print_error(error.what());
        return code(cli::ExitStatus::FileError);
    } catch (const MemberNotApplicable& error) {
        // Only known once the history's first bytes are read: a usage error all the same.
        print_error(error.what());
        return code(cli::ExitStatus::Usage);
    }
    // A history that gave no entry kept the earlier list: not done, and said so.
    const bool kept = outcome == RunOutcome::Kept;
    host->report_finished(summary, kept);
    return code(kept ? cli::ExitStatus::NotDone : cli::ExitStatus::Done);
}

}  // namespace

int main(int argc, char** argv)
{
    calvaro::settle_local_time_zone();
#ifdef _WIN32
    // Lists and histories are bytes: the C runtime's text mode would turn CR LF
    // into LF, stop reading at a Ctrl-Z and write CR CR LF. Messages too go out
    // as the same bytes as elsewhere; the console starts a new line at a LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const calvaro::cli::ParseResult parsed = calvaro::cli::parse_command_line(argc, argv);
    calvaro::cli::write_text(stdout, parsed.out);
    calvaro::cli::write_text(stderr, parsed.err);
    if (!parsed.command)
        return parsed.exit_status;
    calvaro::remove_temporary_file_on_stop();
    try {
        return convert(*parsed.command);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        print_error(std::string("error: ") + error.what());
        return calvaro::cli::code(calvaro::cli::ExitStatus::NotDone);
    }
}
