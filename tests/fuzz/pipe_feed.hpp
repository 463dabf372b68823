#pragma once
// A stream fed from memory through a pipe, for the fuzz targets that read as
// calvaro-cli reads its standard input.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace calvaro::fuzz {

// A pipe whose other end a thread fills with the bytes, then closes; what
// reads it sees a stream that cannot be read again, as calvaro-cli's standard
// input. Closing the reading end first stops the writer, whose writes then
// fail: the target must ignore SIGPIPE.
class Pipe {
public:
    explicit Pipe(std::string_view bytes)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            std::abort();
        stream_ = ::fdopen(ends[0], "rb");
        if (stream_ == nullptr)
            std::abort();
        writer_ = std::thread([fd = ends[1], bytes] {
            for (std::size_t at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
                if (n <= 0)
                    break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~Pipe()
    {
        std::fclose(stream_);
        writer_.join();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    std::FILE* stream() const { return stream_; }

private:
    std::FILE* stream_ = nullptr;
    std::thread writer_;
};

}  // namespace calvaro::fuzz
