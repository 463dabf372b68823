#pragma once
// The versions of the libraries that read history files, as this program runs
// them: expat for history.xml, libarchive (with the decoders it was built
// with) for .zip and .7z, zlib for .gz. A statically linked program carries
// the ones it was built with, so these tell whether it carries a stale one.

#include <string>
#include <vector>

namespace calvaro {

// One line for each library, its name then its version ("expat 2.6.2").
std::vector<std::string> library_versions();

}  // namespace calvaro
