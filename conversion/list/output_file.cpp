#include "conversion/list/output_file.hpp"

#include "base/file_system.hpp"

#include <cerrno>

namespace calvaro {

OutputFile::OutputFile(const std::string& path, const std::string& history_path) : path_(path)
{
    // A file has more spellings than one (links, letter case on Windows): the
    // file's identity tells whether the two paths name one file.
    const auto list = file_system::identity_of(file_system::native_path(path));
    if (list) {
        const auto history = file_system::identity_of(file_system::native_path(history_path));
        if (history && list->same_file_as(*history))
            throw FileError("Cannot write the list file " + in_quotes(path) + ": it is the history file itself");
    }
    try {
        file_.emplace(file_system::native_path(path), kListFileReplacement);
    } catch (const ReplaceError& error) {
        fail(error);
    }
}

OutputFile::OutputFile(std::FILE* stream, std::string name) : path_(std::move(name)), stream_(stream)
{}

OutputFile::~OutputFile() = default;

void OutputFile::fail(const ReplaceError& error) const
{
    switch (error.step) {
    case ReplaceStep::Write: fail("Cannot write the list file", error.error);
    case ReplaceStep::Open: fail("Cannot open the list file", error.error);
    case ReplaceStep::Create: fail("Cannot create the list file", error.error);
    case ReplaceStep::Close: fail("Cannot close the list file", error.error);
    case ReplaceStep::Replace: fail("Cannot replace the list file", error.error);
    case ReplaceStep::Hold:
        throw FileError("Cannot write the list file " + in_quotes(path_) +
                        ": the new list cannot be held in the system's temporary folder: " + reason(error.error));
    }
    fail("Cannot write the list file", error.error);
}

void OutputFile::fail(const char* what, int error) const
{
    throw FileError(std::string(what) + " " + in_quotes(path_) + ": " + reason(error));
}

// The list writer hands over blocks of a few hundred kilobytes: each goes to
// the file in one write, without a copy through a stream buffer.
void OutputFile::write(std::string_view bytes)
{
    if (stream_) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
            fail("Cannot write the list file", errno);
        return;
    }
    try {
        file_->write(bytes);
    } catch (const ReplaceError& error) {
        fail(error);
    }
}

void OutputFile::commit()
{
    if (stream_) {
        errno = 0;
        if (std::fflush(stream_) != 0)
            fail("Cannot write the list file", errno);
        return;
    }
    try {
        file_->commit();
    } catch (const ReplaceError& error) {
        fail(error);
    }
}

}  // namespace calvaro
