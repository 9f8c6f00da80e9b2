#pragma once
// The millisecond clock and Sleep; tests swap in a manual clock.
#include <cstdint>

class TClock {
public:
    virtual ~TClock() = default;
    virtual std::uint32_t Now() = 0;  // milliseconds, wraps at 2^32
    virtual void Sleep(std::uint32_t ms) = 0;
};

// Steady clock of the machine.
class TSystemClock : public TClock {
public:
    std::uint32_t Now() override;
    void Sleep(std::uint32_t ms) override;
};

// Time moves only when told; Sleep advances it.
class TManualClock : public TClock {
public:
    explicit TManualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t Now() override { return now_; }
    void Sleep(std::uint32_t ms) override { now_ += ms; }
    void Advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

// The clock in force (the system clock unless a test installed another; nullptr restores it).
void SetClock(TClock* clock);
TClock& CurrentClock();
std::uint32_t timeGetTime();
void Sleep(std::uint32_t ms);
