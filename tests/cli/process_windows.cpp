// calvaro-cli.exe run as a Windows program: its standard streams in files and
// no console, so that it has nothing to ask on.

#include "process.hpp"

#include <stdexcept>

#include <windows.h>

namespace calvaro::test {

namespace {

// One argument quoted as the C runtime reads it back: backslashes are doubled
// only where they stand before a double quote.
std::string quoted(const std::string& arg)
{
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
    return handle;
}

}  // namespace

CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input)
{
    TempDir streams;
    write_file(streams.file("in"), input);
    const HANDLE in = inheritable(streams.file("in"), GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(streams.file("out"), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(streams.file("err"), GENERIC_WRITE, CREATE_ALWAYS);

    std::string command_line = quoted(CALVARO_CLI);
    for (const auto& arg : args)
        command_line += " " + quoted(arg);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS: no console, so no CONIN$ to ask on.
    const bool started = CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                                        nullptr, &startup, &process) != 0;
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw std::runtime_error("cannot start " + std::string(CALVARO_CLI));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    CliOutcome outcome;
    outcome.status = static_cast<int>(exit_code);
    outcome.out = read_file(streams.file("out"));
    outcome.err = read_file(streams.file("err"));
    return outcome;
}

}  // namespace calvaro::test
