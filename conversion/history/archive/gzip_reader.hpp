#pragma once
// The pass over a .gz file: its compressed stream, or several one after
// another as gzip itself reads them, inflated by zlib, which checks each
// stream's CRC and length against its trailer.

#include "conversion/history/archive/archive_source.hpp"

namespace calvaro {

// One pass over the .gz file that bytes gives from its first byte on; it holds
// one member, the history. bytes must outlive the pass and its reader.
ArchivePasses gzip_passes(ByteSource& bytes);

}  // namespace calvaro
