#include "terminal.hpp"

#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

namespace calvaro::cli {

bool is_terminal(int fd)
{
    return ::isatty(fd) == 1;
}

int terminal_columns(int fd)
{
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

std::optional<std::string> read_line(int fd)
{
    std::string line;
    bool got_any = false;
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got_any = true;
        if (byte == '\n')
            return line;
        line += byte;
    }
    if (!got_any)
        return std::nullopt;
    return line;
}

std::string printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            c = '?';
    }
    return out;
}

}  // namespace calvaro::cli
