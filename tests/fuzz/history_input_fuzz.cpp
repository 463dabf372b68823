// Fuzzes the history's way in as the programs take it: real archive bytes (a
// .zip, a .7z, a .gz) read by HistoryInput, so that libarchive, zlib and the
// decoders behind them (deflate, bzip2, LZMA, PPMd) unpack what the fuzzer
// makes, from a file and from a pipe. The input is:
//   byte 0: bits 0-1 where the archive is read from (0 a file, 1 a pipe, 2 and
//           3 both), bit 2 a --member name is given, bits 3-4 the encoding,
//           bits 5-6 the size of each read, bit 7 a .7z's header CRCs are
//           mended to fit the headers;
//   then, when a member is named, a length byte and that many bytes of its
//   name; the rest is the archive. Input that is no archive is passed over:
//   plain history files are the conversion target's.
// The history is read through its history source to its end, or to the file
// error that a bad archive gives. What must hold: every error names the
// archive; a .gz gives the same bytes, or fails alike, from a file and from a
// pipe; a .zip whose first member is the one read gives that member's bytes
// both ways; a .7z is refused from a pipe; --member is refused for a .gz
// alone; and no file is left behind, in the work folder or the temporary one.
// Whatever the archive unpacks to is read up to 1 MB, so that a small input
// that unpacks without end (a bomb) ends the run in good time.

#include "archive_headers.hpp"
#include "base/file_error.hpp"
#include "base/files.hpp"
#include "conversion/history/archive/archive_members.hpp"
#include "conversion/history/history_input.hpp"
#include "conversion/history/history_source.hpp"
#include "pipe_feed.hpp"
#include "work_folder.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The most bytes of a history read in one run, and the most reads: the seeds'
// histories are a few KB, and a bomb stops here, in well under a second even
// when it is read a byte at a time.
constexpr std::size_t kMostRead = 1024 * 1024;
constexpr std::size_t kMostReads = 64 * 1024;

// The work folder's temporary folder, which TMPDIR names for the whole session.
const fs::path& temporary_folder()
{
    static const fs::path folder = calvaro::fuzz::work_folder("history-input") / "tmp";
    return folder;
}

// What one reading of the history gave.
struct Reading {
    std::string name;             // how the input named the history, when it opened
    std::string bytes;            // the history's bytes, as far as they were read
    std::string error;            // the file error's message, if one came
    bool cut = false;             // the reading stopped at kMostRead bytes or kMostReads reads
    bool not_applicable = false;  // the member named was refused for a file without members

    bool read() const { return error.empty() && !not_applicable; }
    bool whole() const { return read() && !cut; }
};

// The history's bytes as the history source takes them, in reads of at most
// chunk bytes, kept in the reading; a read of the input that fails is told
// apart from a fault that the history source finds in the bytes.
class Recorder final : public calvaro::ByteSource {
public:
    Recorder(calvaro::ByteSource& input, std::size_t chunk, Reading& reading)
        : input_(input), chunk_(chunk), reading_(reading)
    {}

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t wanted = std::min({size, chunk_, kMostRead - reading_.bytes.size()});
        if (wanted == 0 || reads_ == kMostReads) {
            reading_.cut = true;
            return 0;
        }
        try {
            ++reads_;
            const std::size_t n = input_.read(buffer, wanted);
            check(n <= wanted, "a read gave more bytes than it was asked for");
            reading_.bytes.append(buffer, n);
            return n;
        } catch (...) {
            input_failed_ = true;
            throw;
        }
    }

    // Reads what the history source left, to the end of the history.
    void drain()
    {
        char buffer[4096];
        while (read(buffer, sizeof buffer) > 0) {
        }
    }

    bool input_failed() const { return input_failed_; }

private:
    calvaro::ByteSource& input_;
    std::size_t chunk_;
    Reading& reading_;
    std::size_t reads_ = 0;
    bool input_failed_ = false;
};

// Opens the history as HistoryInput does, named path, and reads it through its
// history source to its end, then what that source left.
Reading read_history(const std::string& path, calvaro::InputOptions options, const std::optional<std::string>& member,
                     calvaro::TextEncoding encoding, std::size_t chunk)
{
    Reading reading;
    try {
        calvaro::HistoryInput input(path, options, member);
        reading.name = input.name();
        Recorder recorder(input, chunk, reading);
        try {
            const auto source = calvaro::open_history_source(recorder, encoding, input.name());
            calvaro::HistoryItem item;
            while (source->next(item)) {
            }
        } catch (const calvaro::FileError&) {
            // A fault of the history itself (a history.xml that does not
            // parse) leaves the input as good as it was.
            if (recorder.input_failed())
                throw;
        }
        recorder.drain();
    } catch (const calvaro::MemberNotApplicable&) {
        reading.not_applicable = true;
    } catch (const calvaro::FileError& error) {
        reading.error = error.what();
        check(reading.error.starts_with("Cannot read the history file \"" + path) ||
                  reading.error.starts_with("Cannot open the history file \"" + path),
              "an error names another file than the history");
    }
    return reading;
}

// The member's name, after the archive's name and ": ", as HistoryInput shows it.
std::string member_part(const std::string& name, const std::string& archive)
{
    return name.starts_with(archive + ": ") ? name.substr(archive.size() + 2) : std::string();
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

// Half of the changes are libFuzzer's own; the other half change a few bytes
// among the archive's first 64 and last 160, where its headers are: a .zip's
// first local header with the properties of its member's method, and its
// central directory; a .gz's header; a .7z's start header, and its header at
// the end. There libarchive finds the methods and the sizes it allocates for.
// libarchive gives the fuzzer no coverage to steer by, and changes spread over
// the whole archive would seldom land on a header.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    std::minstd_rand random(seed);
    if (size < 2 || random() % 2 == 0)
        return LLVMFuzzerMutate(data, size, max_size);
    // Byte 0 holds the flags; the archive follows.
    const std::size_t head = std::min<std::size_t>(size - 1, 64);
    const std::size_t tail = std::min<std::size_t>(size - 1, 160);
    for (unsigned changes = 1 + random() % 4; changes > 0; --changes) {
        const std::size_t at = random() % 2 == 0 ? 1 + random() % head : size - 1 - random() % tail;
        switch (random() % 4) {
        case 0: data[at] = static_cast<std::uint8_t>(random()); break;
        case 1: data[at] ^= static_cast<std::uint8_t>(1u << random() % 8); break;
        case 2: data[at] = random() % 2 == 0 ? 0x00 : 0xFF; break;
        default: data[at] = static_cast<std::uint8_t>(data[at] + 1 + random() % 16); break;
        }
    }
    return size;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Whatever makes a temporary file makes it where each run can look.
    fs::create_directories(temporary_folder());
    ::setenv("TMPDIR", temporary_folder().c_str(), 1);
    // The pipe's writer must not die when the reader has stopped early.
    std::signal(SIGPIPE, SIG_IGN);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const unsigned flags = data[0];
    const bool from_file = (flags & 3) != 1;
    const bool from_pipe = (flags & 3) != 0;
    const calvaro::TextEncoding encodings[] = {calvaro::TextEncoding::Auto, calvaro::TextEncoding::Utf8,
                                               calvaro::TextEncoding::Bytes, calvaro::TextEncoding::Auto};
    const calvaro::TextEncoding encoding = encodings[(flags >> 3) & 3];
    constexpr std::size_t kChunks[] = {1, 7, 4096, 65536};
    const std::size_t chunk = kChunks[(flags >> 5) & 3];
    std::optional<std::string> member;
    if ((flags & 4) != 0 && !rest.empty()) {
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(rest[0]), rest.size() - 1);
        member = std::string(rest.substr(1, length));
        rest.remove_prefix(1 + length);
    }
    std::string archive(rest);
    const calvaro::ArchiveForm form = calvaro::archive_form_of(archive);
    // A plain history file is the conversion target's; here every run goes to
    // an archive's reader.
    if (form == calvaro::ArchiveForm::None)
        return 0;
    if (form == calvaro::ArchiveForm::SevenZip && (flags & 128) != 0)
        calvaro::fuzz::mend_sevenzip_crcs(archive);

    const fs::path& folder = calvaro::fuzz::work_folder("history-input");
    const fs::path file = folder / "history.archive";
    Reading by_file;
    if (from_file) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
            check(static_cast<bool>(out.flush()), "writing the archive");
        }
        by_file = read_history(file.string(), {}, member, encoding, chunk);
    }
    Reading by_pipe;
    if (from_pipe) {
        const calvaro::fuzz::Pipe pipe(archive);
        by_pipe = read_history("-", {pipe.stream(), true}, member, encoding, chunk);
    }

    for (const Reading* reading : {&by_file, &by_pipe})
        if (reading->not_applicable)
            check(form == calvaro::ArchiveForm::Gzip, "--member refused for a .zip or .7z");
    if (from_pipe && form == calvaro::ArchiveForm::SevenZip && !by_pipe.not_applicable)
        check(by_pipe.error == "Cannot read the history file \"-\": a .7z archive must be read from a file",
              "a .7z read from a pipe");
    if (from_file && from_pipe) {
        const bool both_whole = by_file.whole() && by_pipe.whole();
        if (form == calvaro::ArchiveForm::Gzip) {
            // The same reading of the same bytes, from its first byte on; a
            // pipe may hand them out in other pieces, so either may be cut first.
            if (!by_file.cut && !by_pipe.cut)
                check(by_file.read() == by_pipe.read(), "a file and a pipe differ in whether the history can be read");
            if (both_whole)
                check(by_file.bytes == by_pipe.bytes, "a file and a pipe give different histories");
        } else if (form == calvaro::ArchiveForm::Zip && both_whole) {
            // A pipe takes the first history member it meets; when that is the
            // first member and a file chose it too, both read the same bytes.
            const std::string from_file_member = member_part(by_file.name, file.string());
            if (from_file_member == member_part(by_pipe.name, "-") &&
                from_file_member == calvaro::fuzz::first_zip_member(archive))
                check(by_file.bytes == by_pipe.bytes, "a .zip's member gives other bytes from a pipe than from a file");
        }
    }

    // Nothing stays behind but the archive and the empty temporary folder.
    for (const auto& entry : fs::directory_iterator(folder))
        check(entry.path() == file || entry.path() == temporary_folder(), "a stray file was left in the work folder");
    check(fs::is_empty(temporary_folder()), "a temporary file was left behind");
    return 0;
}
