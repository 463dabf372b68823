#pragma once
// The passes over a .zip or .7z archive that libarchive reads, with only the
// one reader its form needs.

#include "conversion/history/archive_source.hpp"

#include <string>

namespace calvaro {

class InputFile;

// Passes over a .zip or .7z archive. In a seekable file, every pass reads the
// file from its start; otherwise there is one pass, over the bytes that stream
// gives from the archive's first byte on. What is given must outlive the passes
// and the readers they give.
ArchivePasses libarchive_passes(ArchiveForm form, InputFile* seekable_file, ByteSource& stream);

}  // namespace calvaro
