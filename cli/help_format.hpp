#pragma once
// calvaro-cli's help, laid out for an 80-column console: descriptions wrap
// between words, under their own column, and option names stay whole. The
// console's width is not asked for: the help reads the same everywhere, and
// in a file or a pipe.

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace calvaro::cli {

// The most columns a line of the help takes: one fewer than a console's 80,
// since a Windows console goes to a new line by itself after the 80th column,
// and the line's own end would then leave an empty line.
inline constexpr std::size_t kHelpWidth = 79;

// The text broken between words into lines of at most width columns, where
// its first line starts at column indent and every later line is led by
// indent spaces. A word longer than a line stays whole on a line of its own;
// each line end in the text starts a new line.
std::string wrapped(std::string_view text, std::size_t width, std::size_t indent);

class HelpFormatter : public CLI::Formatter {
public:
    // Both ways to run: with the two paths, or with a settings file that can
    // name them.
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
    // The option's name in the first column; its description after it, wrapped.
    std::string make_option(const CLI::Option* option, bool is_positional) const override;
};

}  // namespace calvaro::cli
