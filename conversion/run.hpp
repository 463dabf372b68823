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
    // When set, the history is read from this stream (such as standard input)
    // instead of the file the history path names, which then only names it in
    // messages.
    std::FILE* input_stream = nullptr;
    // When true, a history path that names a pipe or a character device is read
    // as a stream, and one that names a folder, a socket or a block device is
    // refused as not a regular file. Otherwise only a regular file counts.
    bool history_streams = false;
};

// Runs one conversion. File errors end the run with a FileError (both files closed,
// an earlier list file left as it was); messages for the checks go to the host.
RunOutcome run_conversion(Host& host, const RunOptions& options = {});

}  // namespace calvaro
