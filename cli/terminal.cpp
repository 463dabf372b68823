/*
 * Wraps the platform calls for terminals. It tells whether a descriptor is one, opens the terminal
 * or console for questions whatever the standard streams point to, reads its width, and reads a
 * typed line byte by byte. Windows and POSIX follow separate branches. Both give 0 columns when
 * the width cannot be read, and nullopt when nothing can be opened or no byte comes.
 */
#include "terminal.hpp"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace calvaro::cli {

namespace {

// Reads one byte; 1 when one came, 0 at the end, -1 on an error.
int read_byte(int fd, char& byte)
{
#ifdef _WIN32
    return ::_read(fd, &byte, 1);
#else
    return static_cast<int>(::read(fd, &byte, 1));
#endif
}

}  // namespace

bool is_terminal(int fd)
{
#ifdef _WIN32
    return ::_isatty(fd) != 0;
#else
    // `isatty` gives 1 for a terminal and 0 otherwise.
    return ::isatty(fd) == 1;
#endif
}

std::optional<QuestionTerminal> open_question_terminal()
{
#ifdef _WIN32
    // The console's own input and screen buffer, whatever the standard streams
    // were redirected to.
    const auto open_console = [](const char* name, DWORD access, int flags) {
        const HANDLE handle = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return -1;
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
        if (fd < 0)
            CloseHandle(handle);
        return fd;
    };
    const int in = open_console("CONIN$", GENERIC_READ | GENERIC_WRITE, _O_RDONLY | _O_BINARY);
    if (in < 0)
        return std::nullopt;
    // If the screen side fails, the input descriptor opened just before is closed as well.
    const int out_fd = open_console("CONOUT$", GENERIC_READ | GENERIC_WRITE, _O_WRONLY | _O_BINARY);
    std::FILE* out = out_fd < 0 ? nullptr : ::_fdopen(out_fd, "wb");
    if (!out) {
        if (out_fd >= 0)
            ::_close(out_fd);
        ::_close(in);
        return std::nullopt;
    }
    return QuestionTerminal{out, in};
#else
    // `O_NOCTTY` keeps the open from making this the controlling terminal, and `O_CLOEXEC` keeps
    // it out of child processes.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        return std::nullopt;
    }
    // The stream and the descriptor share one fd, so closing the stream closes the descriptor too.
    return QuestionTerminal{out, fd};
#endif
}

int terminal_columns(int fd)
{
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (!::GetConsoleScreenBufferInfo(handle, &info))
        return 0;
    // This is the visible window's width, not the screen buffer's.
    return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0)
        return 0;
    // A terminal that reports no size can give 0 here too.
    return size.ws_col;
#endif
}

// An interrupted read is retried. The end or an error stops reading: input "ab" and then the end
// gives "ab", the end alone gives nullopt, and a lone "\n" gives an empty line.
std::optional<std::string> read_line(int fd)
{
    std::string line;
    bool got_any = false;
    for (;;) {
        char byte = 0;
        const int n = read_byte(fd, byte);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got_any = true;
        if (byte == '\n') {
#ifdef _WIN32
            // Only the CR right before the LF is removed; a CR inside the line stays.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();  // the console ends a typed line with CR LF
#endif
            return line;
        }
        line += byte;
    }
    if (!got_any)
        return std::nullopt;
    return line;
}

}  // namespace calvaro::cli
