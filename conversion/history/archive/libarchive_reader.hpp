#pragma once
// The passes over a .zip or .7z archive that libarchive reads, with only the
// one reader its form needs.

#include "conversion/history/archive/archive_source.hpp"

#include <string>

namespace calvaro {

class InputFile;

// Passes over a .zip or .7z archive in file. When listed (the file is
// seekable), every pass reads the file from its start; otherwise there is one
// pass, over the bytes that stream gives from the archive's first byte on. A
// .zip member chosen to be read is checked before it is unpacked
// (zip_headers.hpp), with the first bytes of its data read from the file
// when it is seekable. What is given must outlive the passes and the readers
// they give.
ArchivePasses libarchive_passes(ArchiveForm form, InputFile& file, bool listed, ByteSource& stream);

}  // namespace calvaro
