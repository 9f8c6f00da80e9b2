/*
 * All functions here share one generator state: the seed, the count of seedings and a queue of
 * scripted values. Random and RandomReal advance the seed. Randomize replaces it from SOCCER_SEED
 * or the clock, mixed with the seeding count. The setter and getter pairs let a caller save and
 * restore both seed and count. While the script is non-empty, Random returns its values instead of
 * advancing the seed.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/core/Error.h"

namespace {
// The generator: a 32-bit linear congruential generator (the classic Delphi constants);
// Random(n) takes the high bits by multiply-shift, so the weak low bits never matter.
std::uint32_t g_seed = 0;
std::uint64_t g_seedings = 0;
std::deque<int> g_script;

std::uint32_t next32() {
    g_seed = g_seed * 0x08088405u + 1u;
    return g_seed;
}

std::uint64_t mix64(std::uint64_t z) {  // splitmix64 finaliser
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

int Random(int n) {
    if (n < 0) throw EProgramError("Random: negative range " + std::to_string(n));
    if (!g_script.empty()) {
        int v = g_script.front();
        g_script.pop_front();
        // With n of 0 only the value 0 is accepted.
        int hi = n == 0 ? 0 : n - 1;
        if (v < 0 || v > hi)
            throw EProgramError("Random script value " + std::to_string(v) + " outside 0.." + std::to_string(hi));
        return v;
    }
    std::uint32_t r = next32();
    // Multiply-shift maps r into 0..n-1: r = 2^31 with n = 10 gives 5.
    return static_cast<int>((static_cast<std::uint64_t>(r) * static_cast<std::uint32_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(next32()) / 4294967296.0; }

void Randomize() {
    // Takes the count before this seeding, so the first seeding uses 0.
    std::uint64_t count = g_seedings++;
    const char* env = std::getenv("SOCCER_SEED");
    std::uint64_t h;
    if (env && *env) {
        h = 0xcbf29ce484222325ull;  // FNV-1a of the value
        for (const char* p = env; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
        h = mix64(h ^ mix64(count));
    } else {
        auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        h = mix64(static_cast<std::uint64_t>(t) ^ mix64(count));
    }
    // Folds both halves of the 64-bit hash into the 32-bit seed.
    g_seed = static_cast<std::uint32_t>(h ^ (h >> 32));
}

void SetRandSeed(std::uint32_t seed) { g_seed = seed; }
std::uint32_t RandSeed() { return g_seed; }
std::uint64_t RandSeedings() { return g_seedings; }
void SetRandSeedings(std::uint64_t count) { g_seedings = count; }

void SetRandomScript(std::vector<int> values) { g_script.assign(values.begin(), values.end()); }
void ClearRandomScript() { g_script.clear(); }
std::size_t RandomScriptLeft() { return g_script.size(); }
