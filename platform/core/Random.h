#pragma once
// The game's one uniform random generator.
#include <cstdint>
#include <vector>

// 0..n-1; Random(0) gives 0; a negative n is a programming error and throws EGameError.
int Random(int n);
// Uniform real in [0, 1).
double RandomReal();
// Seeds from a high-resolution clock mixed with a per-call counter, so two seedings in a
// row differ. When SOCCER_SEED is set, every seeding is fixed by it and the count of
// seedings so far: runs are reproducible.
void Randomize();
void SetRandSeed(std::uint32_t seed);
std::uint32_t RandSeed();
// The count of seedings so far: with SOCCER_SEED set it fixes the next Randomize, so it is
// part of the generator's state (a step put back puts it back too).
std::uint64_t RandSeedings();
void SetRandSeedings(std::uint64_t count);

// Test hook: while the script holds values, Random(n) returns the next one (which must lie
// in 0..n-1, else EGameError) instead of drawing. Random(0) takes a value too, which must be 0.
// RandomReal always draws from the generator.
void SetRandomScript(std::vector<int> values);
void ClearRandomScript();
std::size_t RandomScriptLeft();
