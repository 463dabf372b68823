/*
 * Edits INI-style profile files as one byte string held in memory. line_at splits the text into
 * lines without copying, parse sorts each line into header, key or other, and locate walks the
 * lines to find a key in a section or the place where a new one would go. ProfileFile reads the
 * whole file in its constructor. read and write both go through locate, and write splices one line
 * into the string so that all other bytes stay as they were. save hands the whole string to
 * replace_file. read_profile_string and write_profile_string wrap a single read, or a write
 * followed by a save.
 */
#include "settings/profile_file.hpp"

#include <fstream>
#include <system_error>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "settings/settings_error.hpp"

namespace fs = std::filesystem;

namespace calvaro {
namespace {

constexpr std::size_t kNpos = std::string_view::npos;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool same_name(std::string_view a, std::string_view b)
{
    return calvaro::equal_ignoring_case(a, b);
}

std::string_view unquote(std::string_view value)
{
    // Only a matching pair is removed: "x" gives x, while "x' and a lone quote stay unchanged.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A line of the file: its text runs from begin to end, its line end (LF, or
// CR LF) from end to next, where the next line starts.
struct Line {
    std::size_t begin, end, next;
};

Line line_at(std::string_view text, std::size_t begin)
{
    const std::size_t lf = text.find('\n', begin);
    if (lf == kNpos)
        return {begin, text.size(), text.size()};
    // A CR just before the LF belongs to the line end. For example, in a CR LF b the first line is
    // {0, 1, 3}. A last line without LF runs to the end, with next equal to end.
    const std::size_t end = lf > begin && text[lf - 1] == '\r' ? lf - 1 : lf;
    return {begin, end, lf + 1};
}

struct Entry {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name, value;
};

Entry parse(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() == ';')
        return {};
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        // A header without "]" takes the rest of the line as its name. For example, "[ Default ]"
        // has close at 10, which gives the substring " Default ", trimmed to Default.
        return {Entry::Section, trim(line.substr(1, close == kNpos ? kNpos : close - 1)), {}};
    }
    const std::size_t equals = line.find('=');
    if (equals == kNpos)
        return {};
    return {Entry::Key, trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

// Where a key stands in the file, or where it would go.
struct Place {
    bool section_found = false;
    std::optional<Line> key_line;
    std::string_view value;
    std::size_t insert_at = 0;  // after the section's last key, or its header
};

// The first matching header starts the search and the next header ends it, so a repeated section
// is searched only where it first occurs. insert_at moves past each key of the section, so a new
// key lands after the last key even when comments or blank lines follow it.
Place locate(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    bool inside = false;
    for (std::size_t begin = 0; begin < text.size();) {
        const Line line = line_at(text, begin);
        begin = line.next;
        const Entry entry = parse(text.substr(line.begin, line.end - line.begin));
        if (entry.kind == Entry::Section) {
            if (inside)
                break;
            if (same_name(entry.name, section)) {
                inside = place.section_found = true;
                place.insert_at = line.next;
            }
        } else if (inside && entry.kind == Entry::Key) {
            if (same_name(entry.name, key)) {
                place.key_line = line;
                place.value = entry.value;
                break;
            }
            place.insert_at = line.next;
        }
    }
    return place;
}

// The line end that new lines take: that of the file's first line.
std::string_view line_end_of(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    // A first line ending in a bare LF gives LF; a CR LF, or no line end at all, gives CR LF.
    return lf != kNpos && (lf == 0 || text[lf - 1] != '\r') ? "\n" : "\r\n";
}

bool holds_line_break(std::string_view text)
{
    return text.find_first_of("\r\n") != kNpos;
}

std::string stored_form(std::string_view value)
{
    // Quotes are added when a blank at either end would be trimmed on reading, or when matching
    // quotes at the ends would be stripped by unquote.
    const bool quote =
        !value.empty() && (is_blank(value.front()) || is_blank(value.back()) || unquote(value).size() != value.size());
    if (!quote)
        return std::string(value);
    return '"' + std::string(value) + '"';
}

bool read_all(const fs::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    char buffer[65536];
    // The last, partial block fails the read, but gcount still holds its size, so it is appended.
    // Only bad(), not the end of the file, makes the result false.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace

ProfileFile::ProfileFile(fs::path file) : file_(std::move(file))
{
    std::error_code error;
    const fs::file_status status = fs::status(file_, error);
    if (status.type() == fs::file_type::not_found)
        return;
    // A folder or a failed read leaves the bytes empty and marks the file unreadable, so that save
    // throws instead of overwriting contents it never read.
    if (fs::is_directory(status) || !read_all(file_, bytes_)) {
        bytes_.clear();
        readable_ = false;
    }
}

std::optional<std::string> ProfileFile::read(std::string_view section, std::string_view key) const
{
    const Place place = locate(bytes_, section, key);
    if (!place.key_line)
        return std::nullopt;
    return std::string(unquote(place.value).substr(0, kMaxProfileValue));
}

void ProfileFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break would split the stored line, so the write is refused before anything changes.
    if (holds_line_break(section) || holds_line_break(key) || holds_line_break(value))
        throw SettingsError("Unable to write to " + file_.string() + ": the value of \"" + std::string(key) +
                            "\" holds a line break");
    const std::string line = std::string(key) + '=' + stored_form(value);
    const std::string_view line_end = line_end_of(bytes_);
    // A last line that ends in a stray carriage return keeps it in its value: it
    // is closed with a full CR LF, not with a line feed that would pair with it.
    const std::string_view close_last = !bytes_.empty() && bytes_.back() == '\r' ? "\r\n" : line_end;
    const Place place = locate(bytes_, section, key);
    if (place.key_line) {
        // Only the key's text is replaced, and its own line end stays.
        bytes_.replace(place.key_line->begin, place.key_line->end - place.key_line->begin, line);
    } else if (place.section_found) {
        // insert_at is the start of the line after the last key or after the header. If that is
        // the end of a file whose last line lacks a line end, the line end goes in front of the
        // new line instead of after it.
        const bool ends_line = place.insert_at > 0 && bytes_[place.insert_at - 1] == '\n';
        bytes_.insert(place.insert_at, ends_line ? line + std::string(line_end) : std::string(close_last) + line);
    } else {
        // Before the new section, an unfinished last line is closed and one blank line is added;
        // an empty file starts with the header.
        if (!bytes_.empty()) {
            if (bytes_.back() != '\n')
                bytes_ += close_last;
            bytes_ += line_end;  // a blank line between sections
        }
        bytes_ += '[' + std::string(section) + ']';
        bytes_ += line_end;
        bytes_ += line;
        bytes_ += line_end;
    }
}

void ProfileFile::save() const
{
    // An unreadable file is not replaced; that case and a failed replace both throw
    // SettingsFileError.
    if (!readable_ || !replace_file(file_, bytes_, kSettingsFileReplacement))
        throw SettingsFileError("Unable to write to " + file_.string());
}

std::optional<std::string> read_profile_string(const fs::path& file, std::string_view section, std::string_view key)
{
    return ProfileFile(file).read(section, key);
}

void write_profile_string(const fs::path& file, std::string_view section, std::string_view key, std::string_view value)
{
    ProfileFile profile(file);
    profile.write(section, key, value);
    profile.save();
}

}  // namespace calvaro
