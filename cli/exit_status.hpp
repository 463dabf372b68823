#pragma once
// calvaro-cli's exit statuses. The code returns them, the help text and the man
// page describe them from the table below, and the tests check against it.

#include <array>
#include <string>
#include <string_view>

namespace calvaro::cli {

enum class ExitStatus : int {
    Done = 0,       // the list file was written
    NotDone = 1,    // the run refused to start, the user declined to overwrite, the history gave no entry
                    // and the earlier list was kept, or an unexpected error
    Usage = 2,      // bad usage
    FileError = 3,  // a file could not be read or written
};

constexpr int code(ExitStatus status)
{
    return static_cast<int>(status);
}

struct ExitStatusText {
    ExitStatus status;
    std::string_view brief;  // as the help text words it
};

inline constexpr std::array kExitStatusTexts{
    ExitStatusText{ExitStatus::Done, "done"},
    ExitStatusText{ExitStatus::NotDone, "refused or not overwritten"},
    ExitStatusText{ExitStatus::Usage, "bad usage"},
    ExitStatusText{ExitStatus::FileError, "file error"},
};

// "Exit status: 0 done, 1 refused or not overwritten, 2 bad usage, 3 file error."
inline std::string exit_status_help()
{
    std::string text = "Exit status:";
    for (const ExitStatusText& entry : kExitStatusTexts) {
        text += entry.status == ExitStatus::Done ? " " : ", ";
        text += std::to_string(code(entry.status)) + " ";
        text += entry.brief;
    }
    return text + ".";
}

}  // namespace calvaro::cli
