/*
 * Replaces the global operator new and delete shown here so that each of them goes through malloc
 * and free while keeping an atomic count of live bytes and their highest value since the last
 * reset. PeakMeter resets that highest value to the bytes live at its creation, and growth()
 * subtracts them from it.
 */
#include "allocation_meter.hpp"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size) noexcept
{
    // A zero-byte request asks for one byte, so that malloc does not give back a null that
    // allocate_or_throw would take for failure.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) {
        // The usable size is what free gives back later, so both sides agree.
        const std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
        std::size_t seen = peak.load();
        // If another thread changed the peak, the failed exchange reloads seen, and the loop stops
        // once the peak is at least now.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return p;
}

void release(void* p) noexcept
{
    if (p) {
        live.fetch_sub(malloc_usable_size(p));
        std::free(p);
    }
}

void* allocate_or_throw(std::size_t size)
{
    void* p = allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

}  // namespace

namespace calvaro::test {

std::size_t live_bytes()
{
    return live.load();
}

PeakMeter::PeakMeter() : start_(live.load())
{
    peak.store(start_);
}

std::size_t PeakMeter::growth() const
{
    // For example, 10 MiB held at creation and a peak of 14 MiB since then gives a growth of 4
    // MiB.
    return peak.load() - start_;
}

}  // namespace calvaro::test

void* operator new(std::size_t size)
{
    return allocate_or_throw(size);
}

void* operator new[](std::size_t size)
{
    return allocate_or_throw(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
