/*
 * Builds a CLI11 app whose options write into local strings and into the `CommandLine` fields. It
 * parses a copy of argv in which each empty "--name=" is split in two, then makes the checks the
 * parser leaves undone: repeats, OUTPUT with `--preview`, the paths without `--settings`, and
 * `--center` with `--no-center`. Only options actually given become overrides, so everything else
 * keeps the settings file's value or the default. A parse error, `--help` or `--version` ends with
 * text to print and an exit status instead of a command.
 */
#include "options.hpp"

#include "exit_status.hpp"
#include "help_format.hpp"

#include "base/text.hpp"
#include "base/version.hpp"
#include "conversion/history/library_versions.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <sstream>
#include <vector>

namespace calvaro::cli {

namespace {

// The seven-slot arrays below and in `SettingOverrides` are indexed by this conversion.
std::size_t index(TextField field)
{
    return static_cast<std::size_t>(field);
}

struct TextOption {
    TextField field;
    const char* name;
    const char* help;
};

// The two paths are not here: they are positionals added on their own.
constexpr TextOption kTextOptions[] = {
    {TextField::Header, "--header", "Display header, the list's first text"},
    {TextField::Footer, "--footer", "Display footer, after the header"},
    {TextField::DefPre, "--pre", "Default pre-info, for games the list does not name"},
    {TextField::DefPost, "--post", "Default post-info, for games the list does not name"},
    {TextField::Shared, "--delimiter", "Placed between display rows"},
};

// A whole number written in decimal digits alone (no sign, no blanks, no hex).
std::optional<int> decimal(const std::string& text)
{
    // `from_chars` accepts a leading '-' for an int, so the explicit check rejects "-5". "12a"
    // leaves `at` short of the end, a value past int's range gives an error, and "+3" or " 3" fail
    // to parse; all of these yield nullopt.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || text.front() == '-' || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// The validator passes by returning an empty string and fails with a message quoting the text. Its
// description and name are empty, so nothing about the check shows in the help.
CLI::Validator number_check(bool (*allowed)(int), const std::string& what)
{
    return CLI::Validator(
        [allowed, what](std::string& text) -> std::string {
            const auto value = decimal(text);
            if (value && allowed(*value))
                return {};
            return "\"" + text + "\" is not " + what;
        },
        "", "");
}

// "--footer=" with nothing after the "=" would make the parser take the next
// argument as the value; an empty value is meant, so it is passed as one.
std::vector<std::string> with_empty_values_split(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    bool options_ended = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        options_ended = options_ended || arg == "--";
        // Argument 0, the program name, is skipped, and so is everything from "--" on. The first
        // '=' must be the last character and there must be at least one name character, so
        // "--footer=" becomes "--footer" and "", while "--a=b=" and "--=" pass unchanged.
        if (i > 0 && !options_ended && arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1) {
            arg.pop_back();
            args.push_back(std::move(arg));
            args.emplace_back();
        } else {
            args.push_back(std::move(arg));
        }
    }
    return args;
}

// An option that takes a value may be given once; the parser lets a repeat
// through, and this says so in the program's own words.
void refuse_repeats(const CLI::App& app)
{
    // Flags expect no value (a maximum of 0), so a repeated flag is allowed. `count` is the number
    // of times the option appeared.
    for (const CLI::Option* option : app.get_options())
        if (option->get_expected_max() > 0 && option->count() > 1)
            throw CLI::ArgumentMismatch(option->get_name() + " can be given only once");
}

// The program's version, then the libraries' that read history files, which a
// static build carries as they were when it was built.
std::string version_text()
{
    // `CALVARO_VERSION` must expand to a string literal to be joined with the literal before it.
    std::string text = "calvaro-cli " CALVARO_VERSION;
    for (const std::string& library : library_versions())
        text += "\n" + library;
    return text;
}

}  // namespace

// Index i goes back to the `TextField` it stands for; only slots holding a value overwrite `base`.
ConversionSettings SettingOverrides::applied_to(ConversionSettings base) const
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            base.text(static_cast<TextField>(i)) = *texts[i];
    if (LCDLength)
        base.LCDLength = *LCDLength;
    if (RowMode)
        base.RowMode = *RowMode;
    if (Center)
        base.Center = *Center;
    if (GamesPath)
        base.GamesPath = *GamesPath;
    return base;
}

// `Prompt` is set whether or not `--prompt` was given, so a settings file's value never survives.
ConversionSettings CommandLine::settings(ConversionSettings base) const
{
    ConversionSettings settings = overrides.applied_to(std::move(base));
    settings.Prompt = prompt;
    return settings;
}

ParseResult parse_command_line(int argc, const char* const* argv)
{
    CLI::App app{"Reads a MAME history.dat or history.xml file and writes a list.lcd file for the Ulvenix LCD display.",
                 "calvaro-cli"};
    app.set_version_flag("--version", version_text(), "Print the version and exit");
    // The same command line everywhere: on Windows too, "/name" is a path, not an option.
    app.allow_windows_style_options(false);
    app.formatter(std::make_shared<HelpFormatter>());
    // `make_option` pads option names out to this width before their descriptions.
    app.get_formatter()->column_width(26);
    // `TakeLast` lets a repeated option through the parse, so that `refuse_repeats` can reject it
    // afterwards in its own words.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.footer("Texts are written byte for byte: \\c and \\r\\n are backslash sequences that Ulvenix reads.\n" +
               exit_status_help());

    // These defaults seed the value strings, so the help can show them with `capture_default_str`.
    const ConversionSettings defaults;
    std::array<std::string, 7> texts;
    // The two positionals and the five text options fill these pointers. After parsing, their
    // `count` tells which values were given and are therefore overrides.
    std::array<CLI::Option*, 7> given{};

    // An empty type name keeps the help from showing a type after HISTORY and OUTPUT.
    given[index(TextField::HistPath)] =
        app.add_option("HISTORY", texts[index(TextField::HistPath)],
                       "The history file to read, also inside a .zip, .7z or .gz file; - reads standard input")
            ->type_name("");
    given[index(TextField::LCDPath)] = app.add_option("OUTPUT", texts[index(TextField::LCDPath)],
                                                      "The list file to write; - writes it to standard output")
                                           ->type_name("");
    for (const TextOption& option : kTextOptions) {
        // A text prefilled with its default becomes an override only when its option is counted as
        // given.
        texts[index(option.field)] = defaults.text(option.field);
        given[index(option.field)] = app.add_option(option.name, texts[index(option.field)], option.help)
                                         ->type_name("TEXT")
                                         ->capture_default_str();
    }

    // The value stays a string through parsing; the check accepts only `decimal` numbers within
    // `kMinColumns` to `kMaxColumns`, and the conversion happens after parsing.
    std::string columns = std::to_string(defaults.LCDLength);
    CLI::Option* columns_option = app.add_option("--columns", columns, "Display columns, 1 to 80")
                                      ->type_name("N")
                                      ->capture_default_str()
                                      ->check(number_check([](int n) { return n >= kMinColumns && n <= kMaxColumns; },
                                                           "a number of columns from 1 to 80"));
    // With no row mode in the defaults, the help shows `RowMode::Two`'s row count.
    std::string rows = std::to_string(row_count(defaults.RowMode.value_or(RowMode::Two)));
    CLI::Option* rows_option =
        app.add_option("--rows", rows, "Display rows: 1, 2 or 4")
            ->type_name("N")
            ->capture_default_str()
            ->check(number_check([](int n) { return row_mode_for(n).has_value(); }, "1, 2 or 4 rows"));
    // `--center` and `--no-center` are two flags, so giving neither leaves `Center` unset and the
    // settings file's value stands.
    CLI::Option* center_option = app.add_flag("--center")->description("Centre texts on their rows");
    CLI::Option* no_center_option =
        app.add_flag("--no-center")->description("Don't centre texts (when a settings file turns centring on)");

    CommandLine command;
    app.add_option("--settings", command.settings_file,
                   "Take the settings, paths too, from this file; options override them")
        ->type_name("FILE");
    // These flags write straight into the `CommandLine` fields.
    app.add_flag("--prompt", command.prompt, "Offer each too-long text for editing instead of cutting it");
    app.add_flag("-f,--force", command.force, "Overwrite an existing OUTPUT without asking");
    std::string preview_name;
    CLI::Option* preview_option =
        app.add_option("--preview", preview_name,
                       "Show what the display shows for each record of HISTORY named NAME; write no list")
            ->type_name("NAME");
    std::string member_name;
    // An empty member name is refused at parse time.
    CLI::Option* member_option =
        app.add_option("--member", member_name,
                       "When HISTORY is a .zip or .7z archive, read its member of this full name (by default, "
                       "its history.xml or history.dat)")
            ->type_name("NAME")
            ->check(CLI::Validator(
                [](std::string& name) -> std::string { return name.empty() ? "the member's name is empty" : ""; }, "",
                ""));
    std::string edits_file;
    CLI::Option* edits_option =
        app.add_option("--edits", edits_file,
                       "Show the texts edited in FILE instead of the history's own; with --prompt, store each "
                       "answer in it (FILE need not exist yet)")
            ->type_name("FILE");
    std::string games_path;
    CLI::Option* games_option =
        app.add_option("--games", games_path,
                       "Write only the games that PATH lists: a folder of games (sf2ce.zip, dkong/) or a text file "
                       "of one name a line")
            ->type_name("PATH");
    app.add_flag("-q,--quiet", command.quiet, "Print nothing but errors and warnings");
    // The check guarantees a known encoding for any value given; when none is given, the unchecked
    // default "auto" stays.
    std::string encoding = "auto";
    app.add_option("--encoding", encoding,
                   "How history.dat texts are read: auto (UTF-8 lines are converted to Windows-1252), utf-8 "
                   "(every line is), or bytes (nothing is converted)")
        ->type_name("NAME")
        ->capture_default_str()
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return text_encoding_named(name) ? "" : "\"" + name + "\" is not auto, utf-8 or bytes";
            },
            "", ""));

    ParseResult result;
    std::ostringstream out;
    std::ostringstream err;
    try {
        // `pointers` holds the `c_str` of each string in `args`, so `args` must outlive the call
        // to `parse`.
        const std::vector<std::string> args = with_empty_values_split(argc, argv);
        std::vector<const char*> pointers;
        for (const std::string& arg : args)
            pointers.push_back(arg.c_str());
        app.parse(static_cast<int>(pointers.size()), pointers.data());
        // This runs after `parse`, since `count` is only known once parsing is done.
        refuse_repeats(app);
        // A settings file can name the two paths; without one both must be given,
        // but a preview writes no list, and takes none.
        const bool previewing = preview_option->count() > 0;
        // For example, "--preview dkong history.dat out.lcd" is refused here.
        if (previewing && given[index(TextField::LCDPath)]->count() > 0)
            throw CLI::ValidationError("OUTPUT", "--preview writes no list; give no OUTPUT");
        for (const TextField field : {TextField::HistPath, TextField::LCDPath}) {
            // HISTORY is always needed and OUTPUT only without `--preview`; with `--settings`
            // neither is. So "calvaro-cli history.dat" throws for OUTPUT, while "calvaro-cli
            // --preview dkong history.dat" passes.
            const bool needed = field == TextField::HistPath || !previewing;
            if (needed && command.settings_file.empty() && given[index(field)]->count() == 0)
                throw CLI::RequiredError(given[index(field)]->get_name());
        }
        if (center_option->count() > 0 && no_center_option->count() > 0)
            throw CLI::ExcludesError("--center", "--no-center");
    } catch (const CLI::ParseError& error) {
        // `--help` and `--version` are thrown as parse errors; `app.exit` writes their text to
        // `out` and returns 0. Any other error makes its own message from `error.what()`, not from
        // `err`.
        if (app.exit(error, out, err) == 0) {
            result.out = out.str();  // --help or --version
            return result;
        }
        result.exit_status = code(ExitStatus::Usage);
        // The error may quote an argument, shown printable as every message is.
        result.err =
            "calvaro-cli: " + printable_lines(error.what()) + "\nRun 'calvaro-cli --help' for more information.\n";
        return result;
    }

    // Texts not given stay unset, so `applied_to` leaves the base's value for them.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (given[i]->count() > 0)
            command.overrides.texts[i] = texts[i];
    if (columns_option->count() > 0)
        command.overrides.LCDLength = decimal(columns);
    if (rows_option->count() > 0)
        command.overrides.RowMode = row_mode_for(*decimal(rows));
    if (center_option->count() > 0 || no_center_option->count() > 0)
        command.overrides.Center = center_option->count() > 0;
    command.encoding = *text_encoding_named(encoding);
    if (preview_option->count() > 0)
        command.preview = preview_name;
    if (member_option->count() > 0)
        command.member = member_name;
    if (edits_option->count() > 0)
        command.edits = edits_file;
    if (games_option->count() > 0)
        command.overrides.GamesPath = games_path;
    result.command = std::move(command);
    return result;
}

}  // namespace calvaro::cli
