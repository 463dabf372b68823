#pragma once
// What calvaro-cli does when it is told to stop (Ctrl-C, kill, a closed terminal).

namespace calvaro::cli {

// From now on, an interrupt, terminate or hang-up signal removes the temporary
// file of a list being written, so that the earlier list file stays as it was
// and nothing is left behind; the program then ends by that same signal, with
// the status its caller expects (143 for SIGTERM, for one). A signal that the
// program was started with ignored (as under nohup) stays ignored.
void remove_temporary_file_on_signals();

}  // namespace calvaro::cli
