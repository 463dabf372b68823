#pragma once
// Where bytes come from and where they go: a file, a stream, or memory.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace calvaro {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to size bytes; returns how many, 0 at the end. Throws on a read error.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Reads up to size bytes from source, where it stands: fewer only at its end,
// however few each read gives (a pipe may hand out a few bytes at a time).
inline std::size_t read_fully(ByteSource& source, char* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const std::size_t n = source.read(buffer + got, size - got);
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Bytes already read, handed out again before the rest of the source.
class PrefixedSource final : public ByteSource {
public:
    PrefixedSource(std::string prefix, ByteSource& rest) : prefix_(std::move(prefix)), rest_(rest) {}

    std::size_t read(char* buffer, std::size_t size) override
    {
        if (at_ == prefix_.size())
            return rest_.read(buffer, size);
        const std::size_t n = std::min(size, prefix_.size() - at_);
        std::memcpy(buffer, prefix_.data() + at_, n);
        at_ += n;
        if (at_ == prefix_.size()) {
            std::string().swap(prefix_);  // give the memory back
            at_ = 0;
        }
        return n;
    }

private:
    std::string prefix_;
    std::size_t at_ = 0;
    ByteSource& rest_;
};

// Bytes held in memory (tests and fuzzing).
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, bytes_.size());
        if (n > 0)
            std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

}  // namespace calvaro
