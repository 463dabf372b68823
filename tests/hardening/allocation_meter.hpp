#pragma once
// Counts the bytes this test program holds through operator new, so that a test
// can tell how much memory a conversion kept at its peak. Measuring allocations
// rather than the process size works the same under AddressSanitizer, which
// reserves large address ranges of its own.

#include <cstddef>

namespace calvaro::test {

inline constexpr std::size_t kMiB = 1024 * 1024;

// Bytes allocated and not yet freed.
std::size_t live_bytes();

// Measures from its creation on: how far the bytes held grew at their peak.
class PeakMeter {
public:
    PeakMeter();
    std::size_t growth() const;

private:
    std::size_t start_;
};

}  // namespace calvaro::test
