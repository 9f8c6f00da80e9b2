// Soak: many seeded full matches between generated clubs. Every match completes, every
// step leaves the men on the pitch with sound positions, each side substitutes at most
// once, every goal line is well formed, and the same seed writes the same goal files.
#include <cmath>
#include <string>

#include "match/tests/test_game_fixture.h"
#include "platform/core/Numeric.h"

namespace {

// Fewer matches under the sanitizers, which run the engine many times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kMatches = 50;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr int kMatches = 50;
#else
constexpr int kMatches = 200;
#endif
#else
constexpr int kMatches = 200;
#endif

// A goal line: minute 00..90, scorer a starter's slot, the side's substitute or 99 (alone),
// an optional assister (never 99).
::testing::AssertionResult wellformed(const std::string& line, const Tchange& change) {
    const auto bad = [&] { return ::testing::AssertionFailure() << "goal line \"" << line << "\""; };
    if (line.size() != 4 && line.size() != 6) return bad();
    for (char c : line)
        if (c < '0' || c > '9') return bad();
    const int minute = StrToInt(line.substr(0, 2));
    if (minute > 90) return bad();
    for (std::size_t at = 2; at < line.size(); at += 2) {
        const int who = StrToInt(line.substr(at, 2));
        const bool member = who <= 10 || (change.slot >= 0 && who == change.menber);
        const bool own = who == 99 && at == 2 && line.size() == 4;
        if (!member && !own) return bad();
    }
    return ::testing::AssertionSuccess();
}

// The men after a step: numbers, rounded positions equal to the exact ones, on the
// pitch. The pitch bounds hold from the clamp of each step on (the line-ups the ball
// handling copied); a restart at the end of a step may put men beyond them (a keeper on
// his goal line, a side shifted for a corner, the substitute on the touchline) until the
// next step's clamp.
::testing::AssertionResult sound(const Tgame& g, int t) {
    const auto bad = [&](const char* what, int s, int i, const Tman& m) {
        return ::testing::AssertionFailure() << "tick " << t << ": " << what << " side " << s << " slot " << i << " at "
                                             << m.fx << "," << m.fy << " (" << m.x << "," << m.y << ")";
    };
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 11; ++i) {
            const Tman& m = g.man[s][i];
            if (std::isnan(m.fx) || std::isnan(m.fy) || m.x != Round(m.fx) || m.y != Round(m.fy))
                return bad("match", s, i, m);
            const Tman& c = g.kick.man[s][i];
            if (c.fx < 10 || c.fx > 630 || c.fy < 10 || c.fy > 470 || c.x != Round(c.fx) || c.y != Round(c.fy))
                return bad("clamped", s, i, c);
        }
    const Tball& b = g.ball;
    if (std::isnan(b.fx) || std::isnan(b.fy) || std::isnan(b.z) || std::isnan(b.angle) || std::isnan(b.speed))
        return ::testing::AssertionFailure() << "tick " << t << ": ball position is not a number";
    return ::testing::AssertionSuccess();
}

class Soak : public GameTest {
protected:
    // Plays one seeded match between two freshly generated clubs; returns both goal files.
    std::string playmatch(std::uint32_t seed, int& goals, int& changes) {
        SetRandSeed(seed);
        generatedclub(3, 15 + seed % 30);
        generatedclub(4, 15 + seed / 7 % 30);
        SetRandomScript({int(seed % 2)});  // the kick-off direction
        auto g = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4});
        SetRandSeed(seed * 2654435761u);
        const std::array<int, 2> bench{member(3, 11).games + member(3, 12).games,
                                       member(4, 11).games + member(4, 12).games};
        for (int t = tickstep; t <= fulltime; t += tickstep) {
            g->play(t);
            g->autochange(0);
            g->autochange(1);
            if (!sound(*g, t)) {
                ADD_FAILURE() << "seed " << seed << ": " << sound(*g, t).message();
                return {};
            }
        }
        for (int s = 0; s < 2; ++s) {
            const int club = 3 + s;
            const int came = member(club, 11).games + member(club, 12).games - bench[s];
            EXPECT_LE(came, 1) << "seed " << seed << " side " << s;
            EXPECT_EQ(came, g->change[s].slot >= 0 ? 1 : 0) << "seed " << seed << " side " << s;
            changes += came;
            for (int i = 0; i < g->goallist[s].Count(); ++i)
                EXPECT_TRUE(wellformed(g->goallist[s][i], g->change[s])) << "seed " << seed << " side " << s;
            goals += g->goallist[s].Count();
        }
        endgame(g);
        return ReadWholeFile(goalfile(0)) + "|" + ReadWholeFile(goalfile(1));
    }
};

TEST_F(Soak, SeededFullMatches) {
    int goals = 0, changes = 0;
    for (int k = 0; k < kMatches; ++k) {
        playmatch(1000 + k, goals, changes);
        if (HasFailure()) break;
    }
    // Matches are more than a still ball: goals are scored and benches are used.
    EXPECT_GT(goals, kMatches / 2);
    EXPECT_GT(changes, 0);
}

TEST_F(Soak, TheSameSeedWritesTheSameGoalFiles) {
    int goals = 0, changes = 0;
    for (std::uint32_t seed : {77u, 78u}) {
        const std::string first = playmatch(seed, goals, changes);
        const std::string second = playmatch(seed, goals, changes);
        EXPECT_EQ(first, second) << "seed " << seed;
    }
    EXPECT_GT(goals, 0);
}

}  // namespace
