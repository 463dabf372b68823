/*
 * Folds letter case through a 256-entry table built at compile time. The wide version maps the
 * four Windows-1252 letters from their Unicode places and uses the table elsewhere below 0x100.
 * Comparison, search and folding all rest on that table. The file also splits paths at the
 * platform's separators and replaces control characters in text meant for display.
 */
#include "base/text.hpp"

#include "base/file_system.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace calvaro {

namespace {

constexpr std::array<unsigned char, 256> make_folding()
{
    std::array<unsigned char, 256> fold{};
    for (std::size_t i = 0; i < fold.size(); ++i)
        fold[i] = static_cast<unsigned char>(i);
    // Lower case sits 0x20 above upper case in ASCII, as it does across 0xC0-0xDE.
    for (std::size_t c = 'A'; c <= 'Z'; ++c)
        fold[c] = static_cast<unsigned char>(c + 0x20);
    for (std::size_t c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)  // the multiplication sign
            fold[c] = static_cast<unsigned char>(c + 0x20);
    // In Windows-1252, three of these pairs lie 0x10 apart; Y diaeresis folds to 0xFF.
    fold[0x8A] = 0x9A;  // S caron
    fold[0x8C] = 0x9C;  // OE
    fold[0x8E] = 0x9E;  // Z caron
    fold[0x9F] = 0xFF;  // Y diaeresis
    return fold;
}

constexpr auto kFolding = make_folding();

template <class Char>
bool equal_folded(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    // The sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(
               a.begin(), a.end(), b.begin(), [](Char x, Char y) { return fold_case(x) == fold_case(y); });
}

}  // namespace

char fold_case(char c)
{
    return static_cast<char>(kFolding[static_cast<unsigned char>(c)]);
}

wchar_t fold_case(wchar_t c)
{
    // Below 0x100 Unicode and Windows-1252 share their letters, but for the
    // four that Windows-1252 keeps among 0x80-0x9F.
    switch (c) {
    case 0x160: return 0x161;  // S caron
    case 0x152: return 0x153;  // OE
    case 0x17D: return 0x17E;  // Z caron
    case 0x178: return 0xFF;   // Y diaeresis
    // Wide characters 0x80-0x9F are controls in Unicode, not the Windows-1252 letters the table
    // holds there, so they stay unchanged; anything from 0x100 up other than the four cases above
    // is returned as it is.
    default: return (c < 0x80 || (c >= 0xA0 && c < 0x100)) ? static_cast<wchar_t>(kFolding[c]) : c;
    }
}

std::string folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = fold_case(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return equal_folded(a, b);
}

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b)
{
    return equal_folded(a, b);
}

bool holds_folded(std::string_view text, std::string_view wanted)
{
    return std::search(
               text.begin(), text.end(), wanted.begin(), wanted.end(),
               [](char a, char b) { return fold_case(a) == b; }) != text.end();
}

static std::size_t after_last_separator(std::string_view path)
{
    const auto at = path.find_last_of(file_system::path_separators());
    // Where "/" is a separator, "a/b/c.txt" is cut at 4. With no separator the cut is 0, so
    // folder_part is empty and file_name_part is the whole path.
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string folder_part(std::string_view path)
{
    return std::string(path.substr(0, after_last_separator(path)));
}

std::string file_name_part(std::string_view path)
{
    return std::string(path.substr(after_last_separator(path)));
}

namespace {

// Appends text with its control characters as "?"; a line feed stays when
// keep_line_feeds is set.
void append_shown(std::string& to, std::string_view text, bool keep_line_feeds)
{
    // Reserving the input's size is enough, because each byte yields at most one output byte.
    to.reserve(to.size() + text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' && keep_line_feeds) {
            to += '\n';
        } else if (byte < 0x20 || byte == 0x7F) {
            to += '?';
        } else if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
                   static_cast<unsigned char>(text[at + 1]) >= 0x80) {
            to += '?';  // one C1 control, one character
            // The second byte is skipped, so the pair becomes a single "?" and the result stays no
            // longer than the input.
            ++at;
        } else {
            to += static_cast<char>(byte);
        }
    }
}

}  // namespace

void append_printable(std::string& to, std::string_view text)
{
    append_shown(to, text, false);
}

std::string printable(std::string_view text)
{
    std::string shown;
    append_shown(shown, text, false);
    return shown;
}

std::string printable_lines(std::string_view message)
{
    std::string shown;
    append_shown(shown, message, true);
    return shown;
}

}  // namespace calvaro
