#pragma once
// The little calvaro-cli needs from the terminal: whether a descriptor is one,
// its width, the terminal to ask on, and reading one line of bytes as typed.

#include <cstdio>
#include <optional>
#include <string>

namespace calvaro::cli {

bool is_terminal(int fd);

// Where questions are asked and answered.
struct QuestionTerminal {
    std::FILE* out = nullptr;  // questions are written here
    int in = -1;               // answers are read from here
};

// The controlling terminal, opened for reading and writing, so that no
// redirection of the standard streams can hide a question or answer it from a
// file. Nothing when the process has none. (On Windows: the console's CONIN$
// and CONOUT$, nothing when the process has no console.)
std::optional<QuestionTerminal> open_question_terminal();

// The terminal's width in columns, or 0 when it cannot be told.
int terminal_columns(int fd);

// Reads bytes from fd up to a line feed, which is dropped. The bytes come back
// exactly as read. Nothing when the input ends before any byte of the line.
std::optional<std::string> read_line(int fd);

}  // namespace calvaro::cli
