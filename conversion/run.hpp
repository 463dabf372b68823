#pragma once
// The conversion run: checks the paths, asks before overwriting, reads the history
// file and writes the list file, reporting progress through the host.

#include <cstdio>

namespace calvaro {

class Host;

enum class RunOutcome {
    Done,      // the list file was written
    Refused,   // a check failed; its message was shown and no file was opened
    Declined,  // the user chose not to overwrite the list file
};

struct RunOptions {
    // When set, the list goes to this stream (such as standard output) instead of
    // the file the list path names; no overwrite question is asked.
    std::FILE* output_stream = nullptr;
};

// Runs one conversion. File errors end the run with a FileError (both files closed,
// an earlier list file left as it was); messages for the checks go to the host.
RunOutcome run_conversion(Host& host, const RunOptions& options = {});

}  // namespace calvaro
