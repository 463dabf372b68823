#include "conversion/history/archive/gzip_reader.hpp"

#include "conversion/history/archive/archive_reasons.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

namespace {

// The two bytes that begin every gzip stream.
constexpr unsigned char kMagic[2] = {0x1F, 0x8B};

class GzipReader final : public ArchiveReader {
public:
    explicit GzipReader(ByteSource& bytes) : bytes_(bytes)
    {
        // 16 + the largest window: a gzip header and trailer around the data.
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }

    ~GzipReader() override { inflateEnd(&stream_); }
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    bool next_member(ArchiveMember& member) override
    {
        if (member_given_)
            return false;
        member_given_ = true;
        member = {};
        return true;
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const auto wanted = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
        stream_.next_out = reinterpret_cast<Bytef*>(buffer);
        stream_.avail_out = wanted;
        while (!ended_ && stream_.avail_out > 0) {
            if (stream_.avail_in == 0) {
                // What is inflated already goes out before waiting for more bytes.
                if (stream_.avail_out < wanted || !fill())
                    break;
            }
            if (!in_stream_) {
                if (!another_stream()) {
                    ended_ = true;
                    break;
                }
                inflateReset(&stream_);
                in_stream_ = true;
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                in_stream_ = false;
            else if (status != Z_OK && !(status == Z_BUF_ERROR && stream_.avail_in == 0))
                throw ArchiveFault(reason(status));
        }
        return wanted - stream_.avail_out;
    }

private:
    // After a stream's trailer, with at least one byte at hand: whether another
    // stream follows, told by gzip's two magic bytes. Whatever else follows is
    // passed over, as gzip passes it over: a padding of zeros silently, other
    // bytes with a warning that the data before them was read whole.
    bool another_stream()
    {
        if (stream_.next_in[0] != kMagic[0])
            return false;
        if (stream_.avail_in < 2) {
            // The first magic byte ends the buffer: it moves to the buffer's
            // start, and more is read after it.
            input_[0] = static_cast<char>(kMagic[0]);
            const std::size_t n = bytes_.read(input_.data() + 1, input_.size() - 1);
            stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
            stream_.avail_in = static_cast<uInt>(1 + n);
            if (n == 0)
                return false;
        }
        return stream_.next_in[1] == kMagic[1];
    }

    // False at the end of the file, which must not come inside a stream.
    bool fill()
    {
        const std::size_t n = bytes_.read(input_.data(), input_.size());
        if (n == 0) {
            if (in_stream_)
                throw ArchiveFault("it is cut short (truncated gzip input)");
            ended_ = true;
            return false;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
        stream_.avail_in = static_cast<uInt>(n);
        return true;
    }

    std::string reason(int status) const
    {
        if (status == Z_MEM_ERROR)
            throw std::bad_alloc();
        // zlib's words ("invalid distance too far back") tell a user no more
        // than that the data is damaged, as a .zip or .7z member's would.
        if (stream_.msg != nullptr && std::string_view(stream_.msg) == "incorrect data check")
            return kDamagedCrc;
        return kDamagedData;
    }

    ByteSource& bytes_;
    std::vector<char> input_ = std::vector<char>(64 * 1024);
    z_stream stream_{};
    bool member_given_ = false;
    bool in_stream_ = true;  // the file begins with a stream
    bool ended_ = false;
};

}  // namespace

ArchivePasses gzip_passes(ByteSource& bytes)
{
    return [&bytes, passes = 0]() mutable -> std::unique_ptr<ArchiveReader> {
        if (passes++ > 0)
            throw ArchiveFault("it cannot be read twice");
        return std::make_unique<GzipReader>(bytes);
    };
}

}  // namespace calvaro
