#pragma once
// A .7z archive's headers, read before libarchive is given the archive: what
// libarchive 3.6.2 would allocate for them is bounded by nothing but what they
// claim (a dictionary, a model, a count of files), so they are checked here
// first. The header of a .7z is at its end, and often packed itself (7-Zip's
// default): then the plain record that tells how it is packed is checked, and
// the header unpacked here, within the same limits, to check its folders.

namespace calvaro {

class InputFile;

// Reads the headers of the .7z archive in the seekable file, and throws an
// ArchiveFault that says why when they are damaged, or when what they claim
// would take more than a history archive may: more files than
// kMostArchiveMembers, more memory than kMostUnpackMemory for a folder, a
// header of more than 16 MB, or a method libarchive cannot unpack. Leaves the
// file at any place.
void check_sevenzip_headers(InputFile& file);

}  // namespace calvaro
