// Golden record of the match engine: seeded full matches between generated clubs must
// reproduce, step for step, the whole state recorded from the engine as it was first
// written. Every man and both copies of the line-ups (exact and rounded positions and all
// values), the ball, phases, touches, commentary, goals, substitutions and the draws
// taken are folded into a digest after every step; the chain is compared every 1350
// steps, and the goal files and bench effects at the end. Any change of a result, however
// small (one rounding, one draw more or less), fails here.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "match/tests/test_game_fixture.h"

namespace {

// FNV-1a over the bytes of each value; doubles by their bit pattern.
class Digest {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ull;
    }
    void num(std::int64_t v) { bytes(&v, sizeof v); }
    void real(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        bytes(&u, sizeof u);
    }
    void text(std::string_view s) {
        num(static_cast<std::int64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void man(const Tman& m) {
        const std::string& name = m.name;
        text(name);
        for (std::int32_t v : {m.x, m.y, m.homex, m.homey, m.strength, m.control, m.passerr, m.shooterr,
                               m.crosserr, m.dribbleerr, m.atktype, m.wait})
            num(v);
        for (double v : {m.speed, m.curve, m.fx, m.fy}) real(v);
    }
    void side(const Tmteam& t) {
        for (const Tman& m : t) man(m);
    }
    void ball(const Tball& b) {
        num(b.x);
        num(b.y);
        for (double v : {b.fx, b.fy, b.z, b.spin, b.speed, b.vz, b.angle}) real(v);
        num(b.post);
    }
    void touch(const Ttouch& t) {
        num(t.side);
        num(t.slot);
    }
    void game(const Tgame& g) {
        for (int s = 0; s < 2; ++s) {
            side(g.man[s]);
            num(g.phase[s]);
            num(g.change[s].slot);
            num(g.change[s].menber);
            num(g.goallist[s].Count());
            for (int i = 0; i < g.goallist[s].Count(); ++i) text(g.goallist[s][i]);
        }
        ball(g.ball);
        num(g.clock);
        num(g.goalcount);
        text(g.scorer);
        const Tkick& k = g.kick;
        num(k.target.X);
        num(k.target.Y);
        touch(k.toucher);
        touch(k.last);
        touch(k.prev);
        num(k.phase[0]);
        num(k.phase[1]);
        side(k.man[0]);
        side(k.man[1]);
        man(k.kicker);
        ball(k.ball);
        for (std::int32_t v : {k.event, k.dribblecount, k.side, k.deflect}) num(v);
        num(k.kicking);
        text(k.zikyo);
        num(RandSeed());  // the draws taken so far
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

constexpr int kSteps = 13500;
constexpr int kEvery = 1350;
constexpr int kCheckpoints = kSteps / kEvery + 1;  // the last one: goal files and bench

struct Match {
    std::uint32_t seed;
    int day;  // division 1's matchday: the home bonus
    std::array<std::uint64_t, kCheckpoints> digests;
};

// Recorded from the engine before any speed work.
const std::vector<Match> kGolden = {
    {101, 0, {
      0x57187034f97f01fdull, 0x954cc75219161869ull, 0xba1b4fc71e3f6c8bull, 0x27560697122d76b2ull,
      0x299f3a306e6bc3d1ull, 0x739c3fb6cb998566ull, 0x99065efe700a8656ull, 0xb67b6aff64413c6ull,
      0xf06d6e70c257f740ull, 0x19cf8e3ec69cf2c3ull, 0x27f108608bb54840ull}},
    {202, 1, {
      0xf023836de82984d5ull, 0xbf0cfb3c62d01c4bull, 0xe591aaba5e08f410ull, 0x4c91041cb63ce32cull,
      0x51ea0e8fdcc35d51ull, 0xde1c07f782abe8c7ull, 0x580ce6c871c3ba47ull, 0x5f5ed4c8dd1db0e2ull,
      0x624d6f59ae76b37ull, 0x53afb5c4ca8b56c2ull, 0x7a265733b1d488ull}},
    {303, 18, {
      0x7db72fc818e0b5ddull, 0xafee6adfa7d24208ull, 0xd80ec9ac0d3a405cull, 0x378389c511c7649dull,
      0x4790e4d7cce42abdull, 0x9479d682512b18edull, 0x1e66cc7ce0372ac7ull, 0x66dd68d44fd37129ull,
      0xbac10c19bd1c6dffull, 0xa27e550a5eaf084bull, 0xc24e0ea174b3334eull}},
    {404, 5, {
      0x9ee51226c072d841ull, 0x47026af0907683b5ull, 0xe5b756910ac04408ull, 0x7ee39f2ed53c461eull,
      0xf9eae9d9048522f4ull, 0x8ed1fd81168917fbull, 0x193d9dd8b40022f2ull, 0x2d17f55558dea4cfull,
      0xab663ce5f9ea2d0cull, 0xd2edc733d291f491ull, 0x35bc58d5a11c11faull}},
};

class EngineGolden : public GameTest {
protected:
    std::array<std::uint64_t, kCheckpoints> play(const Match& m) {
        setday(m.day);
        SetRandSeed(m.seed);
        generatedclub(3, 15 + m.seed % 30);
        generatedclub(4, 15 + m.seed / 7 % 30);
        SetRandomScript({int(m.seed % 2)});  // the kick-off direction
        auto g = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4});
        SetRandSeed(m.seed * 2654435761u);
        std::array<std::uint64_t, kCheckpoints> out{};
        Digest d;
        d.game(*g);
        for (int n = 1; n <= kSteps; ++n) {
            g->play(4 * n);
            g->autochange(0);
            g->autochange(1);
            d.game(*g);
            if (n % kEvery == 0) out[n / kEvery - 1] = d.value();
        }
        for (int s = 0; s < 2; ++s) {
            goals_ += g->goallist[s].Count();
            changes_ += g->change[s].slot >= 0;
        }
        endgame(g);
        d.text(ReadWholeFile(goalfile(0)));
        d.text(ReadWholeFile(goalfile(1)));
        for (int c : {3, 4})
            for (const auto& p : teams[c]->menber) {
                d.text(p->name);
                for (std::int32_t v : {p->games, p->formchange, p->form, p->motivation}) d.num(v);
            }
        out[kCheckpoints - 1] = d.value();
        return out;
    }
    int goals_ = 0, changes_ = 0;
};

TEST_F(EngineGolden, SeededMatchesReproduceTheRecordedStateAfterEveryStep) {
    std::ostringstream record;  // pasted into kGolden when the engine's results change on purpose
    for (const Match& m : kGolden) {
        SCOPED_TRACE(m.seed);
        const auto got = play(m);
        record << "    {" << m.seed << ", " << m.day << ", {";
        for (int i = 0; i < kCheckpoints; ++i) record << (i ? ", " : "") << "0x" << std::hex << got[i] << "ull" << std::dec;
        record << "}},\n";
        for (int i = 0; i < kCheckpoints; ++i) {
            if (got[i] == m.digests[i]) continue;
            ADD_FAILURE() << "first difference "
                          << (i + 1 < kCheckpoints ? "by step " + std::to_string((i + 1) * kEvery)
                                                   : std::string("at the end of the match"));
            break;
        }
    }
    // The record covers goals and substitutions, not only open play.
    EXPECT_GT(goals_, 4);
    EXPECT_GT(changes_, 1);
    if (HasFailure()) std::cout << "digests of this engine:\n" << record.str();
}

// The digest sees a change of one man's position in the last bit.
TEST_F(EngineGolden, DigestSeesTheLastBitOfAPosition) {
    Tgame g({3, 4});
    Digest a, b;
    a.game(g);
    g.man[1][7].fx = std::nextafter(g.man[1][7].fx, 1000.0);
    b.game(g);
    EXPECT_NE(a.value(), b.value());
}

}  // namespace
