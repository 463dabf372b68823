#pragma once
// Paces the progress a run shows: a run sets its texts after every entry, far
// more often than a screen or a terminal can show them. The window paints at
// most once a screen frame, calvaro-cli's terminal line ten times a second;
// the last state of a run is always shown by its host.

#include <chrono>

namespace calvaro {

// A screen frame, for a window.
inline constexpr std::chrono::milliseconds kWindowPaintInterval{16};
// For a self-updating terminal line.
inline constexpr std::chrono::milliseconds kTerminalPaintInterval{100};

class ProgressThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressThrottle(std::chrono::milliseconds interval) : interval_(interval) {}

    // True when a paint is due: none was made since the start (or reset), or the
    // interval has passed since the last.
    bool due(Clock::time_point now = Clock::now()) const { return !painted_ || now - last_ >= interval_; }
    // A paint was made.
    void painted(Clock::time_point now = Clock::now())
    {
        painted_ = true;
        last_ = now;
    }
    // The next paint is due at once.
    void reset() { painted_ = false; }

private:
    std::chrono::milliseconds interval_;
    bool painted_ = false;
    Clock::time_point last_{};
};

}  // namespace calvaro
