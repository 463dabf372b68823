#include "conversion/history/library_versions.hpp"

#include <archive.h>
#include <expat.h>
#include <zlib.h>

#include <string_view>
#include <utility>

namespace calvaro {

std::vector<std::string> library_versions()
{
    const XML_Expat_Version expat = XML_ExpatVersionInfo();
    std::string libarchive = archive_version_string();
    // The decoders libarchive was built with; one left out reports none.
    // (archive_version_details would say the same, in memory it never frees.)
    const char* separator = " with ";
    for (const auto& [name, version] : {std::pair{"zlib", archive_zlib_version()},
                                        {"liblzma", archive_liblzma_version()},
                                        {"bzip2", archive_bzlib_version()},
                                        {"lz4", archive_liblz4_version()},
                                        {"zstd", archive_libzstd_version()}}) {
        if (version == nullptr)
            continue;
        // bzip2 follows its version with a date ("1.0.8, 13-Jul-2019").
        const std::string_view number(version);
        libarchive.append(separator).append(name).append(" ").append(number.substr(0, number.find(',')));
        separator = ", ";
    }
    return {"expat " + std::to_string(expat.major) + "." + std::to_string(expat.minor) + "." +
                std::to_string(expat.micro),
            libarchive, std::string("zlib ") + zlibVersion()};
}

}  // namespace calvaro
