#pragma once
// Writing calvaro-cli's texts. Where a stream is a file or a pipe, its bytes go
// out as they are. Where it is a Windows console, whose code page (the OEM one
// in cmd.exe) is neither UTF-8 nor the ANSI code page, the text goes through
// WriteConsoleW, read as what it is, so that previews, messages and paths read
// right whatever the console's code page.

#include <cstdio>
#include <string_view>

namespace calvaro::cli {

enum class TextForm {
    Utf8,  // the preview's output
    Ansi,  // messages, which hold paths and texts as the system's ANSI code page has them
};

void write_text(std::FILE* stream, std::string_view text, TextForm form = TextForm::Ansi);

}  // namespace calvaro::cli
