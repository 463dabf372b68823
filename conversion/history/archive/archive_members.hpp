#pragma once
// What an archived history file is made of, told without reading the archive:
// its form by its first bytes, and which of its members is the history file by
// their names alone.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvaro {

enum class ArchiveForm {
    None,      // not an archive: a plain history file
    Zip,       // "PK\3\4" or "PK\5\6"
    SevenZip,  // "7z\xBC\xAF\x27\x1C"
    Gzip,      // "\x1F\x8B": one compressed stream, with no members to choose from
};

// The bytes that tell every form apart.
inline constexpr std::size_t kArchiveSignatureSize = 6;

// The form the first bytes of a file show; fewer than kArchiveSignatureSize
// bytes are a whole file.
ArchiveForm archive_form_of(std::string_view first_bytes);

// "a .zip archive", "a .7z archive", "a .gz file".
std::string archive_form_name(ArchiveForm form);

struct ArchiveMember {
    std::string name;        // its full name in the archive, "?" when it cannot be read
    bool folder = false;     // a folder holds no history
    bool encrypted = false;  // its bytes cannot be read without a password
};

// The name of a member as messages show it: the archive's name and the
// member's ("history.zip: history.xml"), made printable.
std::string member_display_name(const std::string& archive, const std::string& member);

// Whether a member's file name (what follows its last "/" or "\") is
// history.xml or history.dat, in any letter case.
bool is_history_file_name(std::string_view name);

struct MemberChoice {
    std::optional<std::size_t> index;  // the member to read
    std::string name;                  // its name
    std::string reason;                // why none could be chosen, when index is empty
};

// The member of an archive that holds the history, among all its members in
// their order:
// - wanted, when given: the member whose full name is exactly that;
// - else the one member whose file name is history.xml, or else history.dat
//   (in any folder and any letter case);
// - else the only member whose name ends in .xml or .dat.
// Two members that fit the same rule are no choice: the reason lists them. A
// reason that finds no member lists up to ten members' names.
//
// The members are given one at a time, as an archive is listed, and only what
// a choice or its reason can show is kept: the count, the first few names of
// files, and the first few names that fit each rule.
class MemberChooser {
public:
    explicit MemberChooser(std::optional<std::string> wanted);
    // The next member in the archive's order.
    void add(const ArchiveMember& member);
    // How many members were given.
    std::size_t count() const { return count_; }
    MemberChoice choice() const;

private:
    // The members that fit one rule, files only: how many, and the first few.
    struct Fits {
        std::size_t count = 0;
        std::vector<std::pair<std::size_t, std::string>> first;
        void add(std::size_t index, const std::string& name);
        std::vector<std::string_view> names() const;
    };

    std::optional<std::string> wanted_;
    std::size_t count_ = 0;
    Fits files_, named_, xml_, dat_, extension_;
};

// The choice among members held in a list, as MemberChooser makes it.
MemberChoice choose_member(const std::vector<ArchiveMember>& members, const std::optional<std::string>& wanted);

// Whether a member met while an archive is read from its start, with no list
// of the members read beforehand, is the one to read: the member named wanted,
// or else one whose file name is history.xml or history.dat.
bool is_streamed_choice(const ArchiveMember& member, const std::optional<std::string>& wanted);

// Why no member was taken from an archive read from its start; seen holds up
// to the first ten members passed over, and more tells how many followed.
// piped: the archive came from a pipe, not from a file that could not be
// listed (a .zip without its central directory).
std::string no_streamed_choice_reason(const std::vector<ArchiveMember>& seen, std::size_t more,
                                      const std::optional<std::string>& wanted, bool piped = true);

// A member was named (calvaro-cli's --member) for a history file that has no
// members to choose from: a plain file or a .gz file.
class MemberNotApplicable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for a member named for a file of this form.
std::string member_not_applicable(const std::string& path, ArchiveForm form);

// How many member names a message lists at most.
inline constexpr std::size_t kListedMembers = 10;

}  // namespace calvaro
