// Fuzzes the profile-file layer: arbitrary file contents are read, one key is
// written, and then the key must read back as written, every other line must
// keep its bytes, every other key must read as before, and the saved file must
// read back the same. The first bytes pick the section, the key and the value.

#include "settings/profile_file.hpp"
#include "settings/settings_error.hpp"
#include "work_folder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using calvaro::ProfileFile;

namespace {

// Both "Center" and "center" are listed, so a write can meet the key already spelled in another
// case; same_name matches such spellings, while an added line must use the key exactly as given.
const char* const kKeys[] = {"HistPath", "LCDPath",    "Header",    "Footer", "DefPre", "DefPost",
                             "Shared",   "LCD length", "LCD lines", "Center", "Prompt", "center"};
// Three spellings of one section name and one other section; data[1] % 4 picks one.
const char* const kSections[] = {"Default", "default", "DEFAULT", "Other"};

// A broken rule aborts, so libFuzzer keeps the input as a crash.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The file's lines, each with its line feed (the last one may have none).
std::vector<std::string_view> lines_of(std::string_view bytes)
{
    // For example, "a\nb" gives "a\n" and "b"; an empty file gives no lines, and no line is ever
    // empty.
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::size_t n = lf == std::string_view::npos ? bytes.size() : lf + 1;
        lines.push_back(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    return lines;
}

// Without blanks, tabs and line-end characters at either end.
std::string_view trimmed(std::string_view s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b)
{
    // Lengths must match, since the four-iterator std::equal compares them; only ASCII letters are
    // folded, and other bytes must be equal as they stand.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) {
            auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
            return up(x) == up(y);
        });
}

// Only the key's line changed, or the key's line (and its section) was added.
void check_other_lines_kept(std::string_view before, std::string_view after, std::string_view section,
                            std::string_view key)
{
    const auto old_lines = lines_of(before);
    const auto new_lines = lines_of(after);
    // The common head and tail are taken from the line lists; tail never counts past head, so the
    // two do not overlap. Old A, K, B and new A, K2, B give head 1, tail 1, gone {K} and added
    // {K2}.
    std::size_t head = 0;
    while (head < old_lines.size() && head < new_lines.size() && old_lines[head] == new_lines[head])
        ++head;
    std::size_t tail = 0;
    while (tail < old_lines.size() - head && tail < new_lines.size() - head &&
           old_lines[old_lines.size() - 1 - tail] == new_lines[new_lines.size() - 1 - tail])
        ++tail;
    std::vector<std::string_view> gone(old_lines.begin() + static_cast<std::ptrdiff_t>(head),
                                       old_lines.end() - static_cast<std::ptrdiff_t>(tail));
    std::vector<std::string_view> added(new_lines.begin() + static_cast<std::ptrdiff_t>(head),
                                        new_lines.end() - static_cast<std::ptrdiff_t>(tail));
    check(gone.size() <= 1, "more than one line changed");
    // A last line without a line feed that came back with one, followed by new lines, is kept, not
    // replaced. Old "x=1" and new "x=1\n", "Key=v\n" leave gone empty and added {"Key=v\n"}.
    if (gone.size() == 1 && gone[0].back() != '\n' && !added.empty() && trimmed(added[0]) == trimmed(gone[0]) &&
        added[0].size() > gone[0].size() && added[0].substr(0, gone[0].size()) == gone[0]) {
        gone.clear();  // the last line only got its line end
        added.erase(added.begin());
    }
    // A replaced line must be the key's own line, its name matched ignoring case.
    if (gone.size() == 1) {
        const auto equals = gone[0].find('=');
        check(equals != std::string_view::npos && same_name(trimmed(gone[0].substr(0, equals)), key),
              "a line other than the key's was replaced");
    }
    // The loop below lets these be blank lines, the section's header and the key's line.
    check(added.size() <= 3, "too many lines added");
    std::size_t key_lines = 0;
    for (const auto line : added) {
        const auto text = trimmed(line);
        if (text.empty())
            continue;
        if (text.front() == '[') {
            check(text == "[" + std::string(section) + "]", "an added section header");
            continue;
        }
        const auto equals = text.find('=');
        check(equals != std::string_view::npos && text.substr(0, equals) == key, "an added line");
        ++key_lines;
    }
    // Any change carries exactly one key line among the added lines, so a line replaced with
    // nothing fails here; an unchanged file must add none.
    check(key_lines == (gone.size() + added.size() == 0 ? 0u : 1u), "the key's line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three selector bytes come first: the key, the section and the value's length.
    if (size < 3)
        return 0;
    const std::string_view key = kKeys[data[0] % std::size(kKeys)];
    const std::string_view section = kSections[data[1] % std::size(kSections)];
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    // The value's length is data[2] % 64, where 63 stands for 2047, capped by the bytes left.
    // data[2] = 127 gives 63, so 2047 bytes or all that is left; the rest becomes the file.
    const std::size_t value_size = std::min<std::size_t>(data[2] % 64 == 63 ? 2047 : data[2] % 64, rest.size());
    const std::string value(rest.substr(0, value_size));
    const std::string_view contents = rest.substr(value_size);

    const fs::path file = calvaro::fuzz::work_folder("profile-file") / "settings.INI";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        check(static_cast<bool>(out.flush()), "writing the input file");
    }
    // Both objects load the same file; before is never written, so it keeps the reference reading.
    const ProfileFile before(file);
    check(before.bytes() == contents, "the file was not read whole");
    ProfileFile after(file);

    // A value with a line break must raise SettingsError and leave the bytes as they were, and the
    // run ends there.
    if (value.find_first_of("\r\n") != std::string::npos) {
        try {
            after.write(section, key, value);
            check(false, "a value with a line break was stored");
        } catch (const calvaro::SettingsError&) {
        }
        check(after.bytes() == contents, "a refused write changed the file");
        return 0;
    }

    after.write(section, key, value);
    // The value must read back from memory before anything is saved.
    check(after.read(section, key) == value, "the key does not read back as written");
    check_other_lines_kept(before.bytes(), after.bytes(), section, key);

    // Every other key of every section reads as before.
    std::vector<std::string> sections{std::string(section)};
    std::vector<std::string> keys{std::string(key)};
    // Sections and keys are gathered from the input, skipping comment lines, at most 8 and 16 so
    // the reads below stay bounded. A header without ']' takes the rest of its line as the name.
    for (const auto line : lines_of(contents)) {
        const auto text = trimmed(line);
        if (text.empty() || text.front() == ';')
            continue;
        if (text.front() == '[') {
            if (sections.size() < 8)
                sections.emplace_back(trimmed(text.substr(1, text.find(']') - 1)));
        } else if (const auto equals = text.find('='); equals != std::string_view::npos && keys.size() < 16) {
            keys.emplace_back(trimmed(text.substr(0, equals)));
        }
    }
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            // The written pair is skipped under any spelling, matched ignoring case.
            if (same_name(s, section) && same_name(k, key))
                continue;
            check(before.read(s, k) == after.read(s, k), "another key changed");
        }
    }

    // A fresh load of the saved file must match the bytes held in memory and give back the value.
    after.save();
    const ProfileFile saved(file);
    check(saved.bytes() == after.bytes(), "the saved file differs");
    check(saved.read(section, key) == value, "the saved key does not read back");
    return 0;
}
