/*
 * Writes a long history file in blocks of about 64 KiB, then packs it through the shell with the
 * gzip and zip command-line tools.
 */
#include "support/padded_history.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace calvaro::test {

void write_padded_history(const std::string& path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << "$info=a,\n$bio\nA (c) 1\n";
    constexpr std::string_view kLine = "a line passed over\n";
    std::string block;
    // The block holds whole lines up to 64 KiB, so only the last piece written may stop mid-line;
    // with bytes at 0, only the entry is written.
    while (block.size() + kLine.size() <= 64 * 1024)
        block += kLine;
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

bool write_padded_archives(const TempDir& dir, std::size_t bytes)
{
    const std::string plain = dir.file("unpacked.dat");
    write_padded_history(plain, bytes);
    // Each path is in single quotes, and && runs each step only if the one before succeeded, so
    // the plain file is removed only once both packs exist; -j stores it without its folder.
    const std::string pack = "gzip -c '" + plain + "' > '" + dir.file("history.dat.gz") + "' && zip -q -j '" +
                             dir.file("history.zip") + "' '" + plain + "' && rm '" + plain + "'";
    return std::system(pack.c_str()) == 0;
}

}  // namespace calvaro::test
