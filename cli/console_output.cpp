/*
 * Writes calvaro-cli's texts to a stdio stream. Off Windows, and on Windows for any stream without
 * a console behind it, the bytes go out unchanged through fwrite. For a Windows console, the
 * stream is flushed, the text is converted to UTF-16 from UTF-8 or the ANSI code page as the form
 * says, and WriteConsoleW writes it in pieces.
 */
#include "console_output.hpp"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#endif

namespace calvaro::cli {

#ifdef _WIN32

namespace {

// The console behind a stream, or null when the stream is a file or a pipe.
HANDLE console_of(std::FILE* stream)
{
    const int fd = _fileno(stream);
    if (fd < 0)
        return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, so a redirected stream yields null here
    // and takes the plain fwrite path.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void write_text(std::FILE* stream, std::string_view text, TextForm form)
{
    const HANDLE console = console_of(stream);
    // Empty text also goes the plain way, since converting zero bytes would yield no wide string
    // to write.
    if (console == nullptr || text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // Bytes already buffered in the stream would otherwise show after this text, because
    // WriteConsoleW bypasses the stream's buffer.
    std::fflush(stream);  // what the stream holds comes first
    const UINT code_page = form == TextForm::Utf8 ? CP_UTF8 : CP_ACP;
    const int size = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    // Writes at most 16384 wide characters per call and advances by what the console took; a
    // failed call or one that writes nothing ends the loop, dropping the rest.
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 16384));
        if (!WriteConsoleW(console, wide.data() + at, chunk, &written, nullptr) || written == 0)
            return;
        at += written;
    }
}

#else

// Here the form is ignored and the bytes are written as they are.
void write_text(std::FILE* stream, std::string_view text, TextForm)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

#endif

}  // namespace calvaro::cli
