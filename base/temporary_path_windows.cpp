// Stops on Windows: the console's control events. A window program has no
// console; it calls remove_pending_temporary_files itself when the session ends.

#include "base/temporary_path.hpp"

#include <windows.h>

namespace calvaro {

namespace {

// Runs on a thread of its own while the program goes on; the temporary file
// was opened to allow its removal meanwhile. Returning FALSE hands the event
// on to the default handler, which ends the program.
BOOL WINAPI stop(DWORD)
{
    remove_pending_temporary_files();
    return FALSE;
}

}  // namespace

void remove_temporary_file_on_stop()
{
    SetConsoleCtrlHandler(stop, TRUE);
}

}  // namespace calvaro
