/*
 * Every timing call goes through one replaceable clock: timeGetTime and Sleep ask CurrentClock,
 * which is the machine's steady clock until SetClock installs another.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

std::uint32_t TSystemClock::Now() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Keeps only the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

void TSystemClock::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
TSystemClock g_system;
TClock* g_clock = nullptr;
}  // namespace

void SetClock(TClock* clock) { g_clock = clock; }
TClock& CurrentClock() { return g_clock ? *g_clock : g_system; }
std::uint32_t timeGetTime() { return CurrentClock().Now(); }
void Sleep(std::uint32_t ms) { CurrentClock().Sleep(ms); }
