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
        for (std::int32_t v : {m.x, m.y, m.homex, m.homey, m.strength, m.control, m.passerr, m.shooterr, m.crosserr,
                               m.dribbleerr, m.atktype, m.wait})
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

// Recorded once men moved by the unit vector toward their targets (in place of the
// cosine and sine of the angle).
const std::vector<Match> kGolden = {
    {101,
     0,
     {0x1b6fc20009d17e95ull, 0x3dad8288d7081615ull, 0xa29d3cc1f42e8a7cull, 0x3020ca537348880bull, 0xeb9ed535b907b979ull,
      0x14ce9273e4de2d5cull, 0x2b4ffffa5bc24844ull, 0x9c7b22abac8fe5ddull, 0x34aeb60f7b6e885full, 0x5e9589f3c937a12dull,
      0x7d36f031ee6576ull}},
    {202,
     1,
     {0x83fd85e30c74cb00ull, 0xe5a5c7c806dc383cull, 0x2cf2b000d3d99fb9ull, 0x3771f16261ef498full, 0xef0a41be9e19eeecull,
      0xf15753252f8b6dc1ull, 0xbc364eefb92da602ull, 0x71ad532f9b8dcb73ull, 0x1b7e01a87f81b9c7ull, 0xdcc64897e710f362ull,
      0x6365562db9bb1f28ull}},
    {303,
     18,
     {0xaccd23b61b06f524ull, 0x87ea9ae689f485ebull, 0x16c5687189c7cfb1ull, 0xc52456109b4b01e7ull, 0x5a3fce2f5ca965e0ull,
      0xfa61d4482551be56ull, 0xe594194e1075bba5ull, 0x8319c34de5e5da3cull, 0xa0da9ecea662fb90ull, 0xa82b73084afe36c6ull,
      0x1c94698e537fec8bull}},
    {404,
     5,
     {0xc455c69156ac194dull, 0x7f0aa16a5f260b24ull, 0xeac73cd6efdf38daull, 0x12dd4b1430e7b571ull, 0x9e232f2620caee35ull,
      0xd6365bc8dd63b637ull, 0x5afe02a237076126ull, 0xd91aaa954171282bull, 0xb02b76f5786c955cull, 0xd257354c94508b1cull,
      0xa18ccacc85818207ull}},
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
        for (int i = 0; i < kCheckpoints; ++i)
            record << (i ? ", " : "") << "0x" << std::hex << got[i] << "ull" << std::dec;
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
