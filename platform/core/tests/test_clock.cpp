#include <gtest/gtest.h>

#include "platform/core/Clock.h"

TEST(Clock, ManualClockInstalled) {
    TManualClock manual(0xFFFFFFF0u);
    SetClock(&manual);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    Sleep(0x20);  // wraps at 2^32
    EXPECT_EQ(timeGetTime(), 0x10u);
    manual.Advance(5);
    EXPECT_EQ(timeGetTime(), 0x15u);
    std::uint32_t start = 0xFFFFFFF0u;
    EXPECT_EQ(timeGetTime() - start, 0x25u);  // differences survive the wrap
    SetClock(nullptr);
    EXPECT_NE(&CurrentClock(), static_cast<TClock*>(&manual));
}

TEST(Clock, SystemClockMoves) {
    SetClock(nullptr);
    std::uint32_t a = timeGetTime();
    Sleep(20);
    std::uint32_t b = timeGetTime();
    EXPECT_GE(b - a, 19u);  // a lower bound only: speed is never asserted from above
}
