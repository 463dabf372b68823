#include "conversion/titles/edits_file.hpp"

#include "base/text.hpp"
#include "conversion/history/text_encoding.hpp"
#include "conversion/history/windows_1252.hpp"

#include <algorithm>
#include <vector>

namespace calvaro {

namespace {

constexpr std::string_view kHeading = "# Calvaro's remembered edits. On each line: a description or copyright text\n"
                                      "# as the history file gives it, a tab, then the text the LCD shows instead.\n"
                                      "# Lines that begin with # are passed over. In both texts a backslash is\n"
                                      "# written \\\\ and a tab \\t, and a text that begins with # begins with \\#.\n";

// A field of a line into text, its escapes undone. A backslash before
// anything but a backslash, "t", "n", "r" or "#" stands for itself.
void field_text(std::string_view field, std::string& text)
{
    // Most texts hold no backslash: they are copied whole.
    const std::size_t first = field.find('\\');
    text.assign(field.substr(0, first));
    if (first == std::string_view::npos)
        return;
    for (std::size_t at = first; at < field.size(); ++at) {
        const char c = field[at];
        if (c != '\\' || at + 1 == field.size()) {
            text += c;
            continue;
        }
        switch (field[at + 1]) {
        case '\\': text += '\\'; break;
        case 't': text += '\t'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case '#': text += '#'; break;
        default: text += c; continue;
        }
        ++at;
    }
}

// A text as a field of a line, UTF-8 with its escapes.
void append_field(std::string_view text, std::string& out)
{
    if (!text.empty() && text.front() == '#')
        out += '\\';
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: append_utf8(windows_1252_char(static_cast<unsigned char>(c)), out);
        }
    }
}

std::string line_error(const std::string& path, std::size_t line, const std::string& what)
{
    return "The edits file " + in_quotes(path) + ", line " + std::to_string(line) + ": " + what;
}

enum class LineKind { End, PassedOver, NoTab, Edit };

// Reads the next line off bytes: a comment or an empty line, one with no tab,
// or an edit, with its key and text.
LineKind next_line(std::string_view& bytes, std::string& line, std::string& key, std::string& text)
{
    if (bytes.empty())
        return LineKind::End;
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    line.assign(bytes.substr(0, end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty() || line.front() == '#')
        return LineKind::PassedOver;
    if (line.find('\t') == std::string::npos)
        return LineKind::NoTab;
    convert_history_text(line, TextEncoding::Auto);
    // Characters before the tab may have shrunk to one byte each.
    const std::size_t split = line.find('\t');
    field_text(std::string_view(line).substr(0, split), key);
    field_text(std::string_view(line).substr(split + 1), text);
    return LineKind::Edit;
}

// The line that gives key its first edit: only asked when a second one is
// found, so the file is read again rather than every key's line kept.
std::size_t first_line_of(std::string_view bytes, const std::string& wanted)
{
    std::string line, key, text;
    std::size_t number = 1;
    for (LineKind kind; (kind = next_line(bytes, line, key, text)) != LineKind::End; ++number)
        if (kind == LineKind::Edit && !text.empty() && key == wanted)
            return number;
    return 0;
}

}  // namespace

EditTable parse_edits(std::string_view bytes, const std::string& path)
{
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    const std::string_view all = bytes;
    EditTable edits;
    std::string line, key, text;
    std::size_t number = 1;
    for (LineKind kind; (kind = next_line(bytes, line, key, text)) != LineKind::End; ++number) {
        if (kind == LineKind::NoTab)
            throw EditsFileError(
                line_error(path, number, "it has no tab between the history's text and the text to show instead"));
        if (kind != LineKind::Edit || text.empty())
            continue;
        if (edits.add(key, text) == nullptr)
            throw EditsFileError(line_error(path, number,
                                            "it holds a second edit of " + in_quotes(key) +
                                                ", whose first is on line " + std::to_string(first_line_of(all, key))));
    }
    return edits;
}

std::string format_edits(const EditTable& edits)
{
    std::vector<const EditTable::Edit*> sorted;
    sorted.reserve(edits.size());
    std::size_t size = kHeading.size();
    for (const EditTable::Edit& edit : edits) {
        sorted.push_back(&edit);
        size += edit.key().size() + edit.text().size() + 2;
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->key() < b->key(); });
    std::string bytes(kHeading);
    bytes.reserve(size + size / 4);
    for (const auto* edit : sorted) {
        append_field(edit->key(), bytes);
        bytes += '\t';
        append_field(edit->text(), bytes);
        bytes += '\n';
    }
    return bytes;
}

}  // namespace calvaro
