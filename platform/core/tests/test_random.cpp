#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Random.h"

TEST(Random, RangeAndZero) {
    SetRandSeed(12345);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(1), 0);
    for (int i = 0; i < 10000; ++i) {
        int v = Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
    for (int i = 0; i < 1000; ++i) {
        int v = Random(2147483647);
        ASSERT_GE(v, 0);
    }
    EXPECT_THROW(Random(-1), EGameError);
}

TEST(Random, SameSeedSameSequence) {
    SetRandSeed(99);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random(1000));
    SetRandSeed(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1000), a[static_cast<std::size_t>(i)]);
    EXPECT_EQ(RandSeed(), RandSeed());
}

TEST(Random, RoughlyUniform) {
    SetRandSeed(2024);
    const int n = 10, draws = 200000;
    std::vector<int> count(n);
    for (int i = 0; i < draws; ++i) ++count[static_cast<std::size_t>(Random(n))];
    double chi2 = 0, expected = double(draws) / n;
    for (int c : count) chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 30.0);  // 9 degrees of freedom: 30 is far beyond the 0.1% tail
    // Low bit of consecutive draws must not alternate (the weakness of a bare LCG's low bits).
    int same = 0;
    int prev = Random(2);
    for (int i = 0; i < 10000; ++i) {
        int v = Random(2);
        same += v == prev;
        prev = v;
    }
    EXPECT_GT(same, 4500);
    EXPECT_LT(same, 5500);
}

TEST(Random, RealInUnitInterval) {
    SetRandSeed(7);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        double r = RandomReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Random, RandomizeDiffersEachTime) {
    unsetenv("SOCCER_SEED");
    Randomize();
    std::uint32_t a = RandSeed();
    Randomize();
    std::uint32_t b = RandSeed();
    EXPECT_NE(a, b);
}

TEST(Random, SoccerSeedIsReproducible) {
    setenv("SOCCER_SEED", "42", 1);
    // The seed depends on the value and on the count of seedings so far, so two seedings in a
    // row differ, and a fresh process (the same count) repeats them. Within one process we can
    // check that the same value gives seeds that do not depend on the clock.
    Randomize();
    std::uint32_t first = RandSeed();
    Randomize();
    std::uint32_t second = RandSeed();
    EXPECT_NE(first, second);
    setenv("SOCCER_SEED", "43", 1);
    Randomize();
    std::uint32_t other = RandSeed();
    EXPECT_NE(other, second);
    unsetenv("SOCCER_SEED");
}

// The count of seedings put back makes the next seedings again what they were.
TEST(Random, PuttingBackTheSeedingCountRepeatsTheSeedings) {
    setenv("SOCCER_SEED", "42", 1);
    const std::uint64_t count = RandSeedings();
    Randomize();
    const std::uint32_t first = RandSeed();
    Randomize();
    EXPECT_EQ(RandSeedings(), count + 2);
    SetRandSeedings(count);
    Randomize();
    EXPECT_EQ(RandSeed(), first);
    unsetenv("SOCCER_SEED");
}

TEST(Random, SoccerSeedSameInFreshProcess) {
    // Run this test program's own seeding twice in child processes and compare.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    auto run = [&] {
        std::string cmd = "SOCCER_SEED=abc '" + std::string(exe) + "' --print-seeds 2>/dev/null | grep '^seeds'";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[256];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        return out;
    };
    std::string a = run(), b = run();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(Random, Script) {
    SetRandomScript({3, 0, 5});
    EXPECT_EQ(RandomScriptLeft(), 3u);
    EXPECT_EQ(Random(4), 3);
    EXPECT_EQ(Random(0), 0);              // Random(0) takes a scripted value too, which must be 0
    EXPECT_THROW(Random(5), EGameError);  // 5 is outside 0..4
    EXPECT_EQ(RandomScriptLeft(), 0u);
    SetRandomScript({1, 2});
    ClearRandomScript();
    EXPECT_EQ(RandomScriptLeft(), 0u);
}

// With --print-seeds the program prints the seeds of two seedings and ends, as the fresh
// process of SoccerSeedSameInFreshProcess.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--print-seeds") {
        Randomize();
        const std::uint32_t a = RandSeed();
        Randomize();
        std::printf("seeds %u %u\n", a, RandSeed());
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
