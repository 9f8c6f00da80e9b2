// Match records, pitch geometry and the positioning of both sides.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "match/Umatch.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

// ---- match line-up --------------------------------------------------------------------

const std::string& Tname::empty() {
    static const std::string none;
    return none;
}

const std::string* Tname::intern(std::string_view s) {
    if (s.empty()) return nullptr;
    static std::mutex guard;
    static std::unordered_set<std::string> names;  // nodes stay put: the pointers hold
    const std::lock_guard<std::mutex> lock(guard);
    return &*names.emplace(s).first;
}

std::ostream& operator<<(std::ostream& out, const Tname& n) { return out << n.str(); }

void Tplayer::tomatch(Tman& man, bool home) {
    // Condition and the home bonus enter every value alike.
    const std::int32_t base = AddInt(condition(), home ? 10 : 0);
    const auto with = [&](int i) { return AddInt(base, ability[i]); };
    man.name = name;
    man.atktype = atktype;
    man.speed = with(0) * 0.0045 + 0.5;
    man.strength = AddInt(with(1), 1);
    man.control = with(2);
    man.shooterr = SubInt(110, with(3));
    man.dribbleerr = SubInt(110, with(4));
    man.passerr = SubInt(110, with(5));
    man.crosserr = SubInt(110, with(6));
    man.curve = leg * 0.003;
    games = AddInt(games, 1);
    man.wait = 0;
}

void Tteam::matchset(Tmteam& men, bool home) {
    for (int i = 0; i < 11; ++i) {
        Tman& m = men[i];
        getmenber(i)->tomatch(m, home);
        m.homex = pos[i].X;
        m.homey = pos[i].Y;
        m.x = m.homex;
        m.y = m.homey;
        m.fx = m.x;
        m.fy = m.y;
    }
}

// ---- geometry -------------------------------------------------------------------------

void geometryoverflow() { throw EGameError("数値が大きすぎて計算できません"); }

namespace {

// The offset pointto adds for one (b - a, d): most calls repeat one (a defender's way
// back to his line never changes in a match), so recent offsets are kept.
struct Toffset {
    std::int32_t dx, dy;
    std::uint64_t d;  // the bits of d
    std::int32_t ox, oy;
    bool used;
};
thread_local std::array<Toffset, 128> offsets{};

}  // namespace

TPoint pointto(TPoint a, TPoint b, double d) {
    const std::int32_t dx = b.X - a.X, dy = b.Y - a.Y;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t h = (std::uint64_t(std::uint32_t(dx)) * 0x9E3779B1u) ^
                            (std::uint64_t(std::uint32_t(dy)) * 0x85EBCA77u) ^ (bits ^ bits >> 31);
    Toffset& e = offsets[(h ^ h >> 17) % offsets.size()];
    if (e.used && e.dx == dx && e.dy == dy && e.d == bits) return {AddInt(a.X, e.ox), AddInt(a.Y, e.oy)};
    double ux, uy;
    direction(dx, dy, ux, uy);
    const std::int32_t ox = Round(d * ux);
    const std::int32_t x = AddInt(a.X, ox);
    const std::int32_t oy = Round(d * uy);
    const std::int32_t y = AddInt(a.Y, oy);
    e = {dx, dy, bits, ox, oy, true};
    return {x, y};
}

namespace {

// Cosine and sine of recent ball angles: a ball without spin keeps its angle.
struct Tcossin {
    std::uint64_t t;  // the bits of the angle
    double c, s;
    bool used;
};
thread_local std::array<Tcossin, 64> cossins{};

void cossin(double t, double& c, double& s) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(t);
    const std::uint64_t h = bits * 0x9E3779B97F4A7C15ull;
    Tcossin& e = cossins[h >> 58];
    if (!(e.used && e.t == bits)) e = {bits, std::cos(t), std::sin(t), true};
    c = e.c;
    s = e.s;
}

}  // namespace

void ballstep(Tball& b) {
    double c, s;
    cossin(b.angle, c, s);
    b.fx += b.speed * c;
    b.fy += b.speed * s;
    b.x = Round(b.fx);
    b.y = Round(b.fy);
    b.z += b.vz;
    if (b.z > 0) {
        b.vz -= 0.025;
    } else {
        b.z = 0;
        b.vz = 0;
        b.speed *= 0.97;
    }
    b.angle += b.spin;
}

namespace {

// The values one ball step reads: equal (bit for bit) starts give equal paths.
bool samestart(const Tball& a, const Tball& b) {
    const auto same = [](double u, double v) {
        return std::bit_cast<std::uint64_t>(u) == std::bit_cast<std::uint64_t>(v);
    };
    return same(a.fx, b.fx) && same(a.fy, b.fy) && same(a.z, b.z) && same(a.vz, b.vz) && same(a.speed, b.speed) &&
           same(a.angle, b.angle) && same(a.spin, b.spin);
}

}  // namespace

const Tball& Tballpath::ahead(const Tball& b) {
    constexpr int n = kSteps + 1;
    if (valid_ && samestart(at(0), b)) return at(kSteps);
    if (valid_ && samestart(at(1), b)) {
        // One ball step on; the old start's slot takes the new end.
        Tball end = at(kSteps);
        ballstep(end);
        ring_[head_] = end;
        head_ = (head_ + 1) % n;
        return at(kSteps);
    }
    valid_ = false;  // until the whole path stands
    head_ = 0;
    ring_[0] = b;
    for (int k = 1; k <= kSteps; ++k) {
        ring_[k] = ring_[k - 1];
        ballstep(ring_[k]);
    }
    valid_ = true;
    return at(kSteps);
}

namespace {

// Nearest-man searches start from "nearer than 2000" and compare squared distances (the
// checked sums of distance()): the square roots of integers keep their order, and a root
// is below 2000 exactly when the sum is below 2000 squared.
constexpr std::int64_t kFar2 = 2000 * 2000;
std::int64_t distance2(TPoint a, TPoint b) {
    const std::int64_t dx = std::int64_t(a.X) - b.X;
    const std::int64_t dy = std::int64_t(a.Y) - b.Y;
    const std::int64_t sum = dx * dx + dy * dy;
    if (sum > INT32_MAX) geometryoverflow();
    return sum;
}

void step(Tman& m, TPoint target) { movetoward(m.fx, m.fy, target, m.speed); }

}  // namespace

// ---- defending positioning ------------------------------------------------------------

Tdf::Tdf(const Tball& b, Tballpath* path) : ball(b), path_(path) {}

void Tdf::restart(const Tball& b) {
    ball = b;
    free.fill(false);
}

void Tdf::dfmove(Tmteam& men, const Tmteam& them) {
    copymen(man, men);
    enemy = &them;
    backrun();
    chase();
    keeper();
    mark();
    zone();
    // The rounded positions stay those of the start of the step; the match catches them up
    // when it clamps both sides into the pitch.
    for (int i = 0; i < 11; ++i) {
        const double oldfx = men[i].fx, oldfy = men[i].fy;
        men[i] = man[i];
        men[i].x = Round(oldfx);
        men[i].y = Round(oldfy);
    }
}

void Tdf::backrun() {
    const Tman& k = man[0];
    const bool nearowngoal = distance(ballpos(ball), {k.homex, ball.y}) <= 50;
    // The strip between the own goal line and the ball, across the whole pitch.
    const TRect band{std::min(k.homex, ball.x), 0, std::max(k.homex, ball.x), 480};
    for (int i = 1; i <= 10; ++i) {
        Tman& m = man[i];
        if (m.wait > 0) {
            free[i] = false;
        } else if (nearowngoal || hitcheck(manbox(m), band)) {
            free[i] = true;
        } else {
            const TPoint back = pointto({m.homex, k.homey}, {k.homex, k.homey}, 50);
            step(m, {back.X, m.homey + (ball.y - 240) / 2});
            free[i] = false;
        }
    }
}

void Tdf::chase() {
    int best = -1;
    std::int64_t bestd = kFar2;
    for (int i = 1; i <= 10; ++i) {
        if (man[i].wait != 0 || !free[i]) continue;
        const std::int64_t d = distance2(manpos(man[i]), ballpos(ball));
        if (d < bestd) {
            bestd = d;
            best = i;
        }
    }
    if (best >= 0) {
        step(man[best], ballpos(ball));
        free[best] = false;
    }
}

void Tdf::keeper() {
    Tman& k = man[0];
    if (k.wait > 0) return;
    std::optional<Tballpath> own;  // made only when needed: a path is large to set up
    const Tball& forecast = path_ ? path_->ahead(ball) : own.emplace().ahead(ball);
    const TPoint home{k.homex, k.homey};
    const double d = distance(home, ballpos(ball));
    if (d < 100)
        step(k, ballpos(forecast));
    else if (distance(home, ballpos(forecast)) < 100)
        step(k, {k.x, forecast.y});
    else
        step(k, pointto(home, ballpos(ball), d / 5));
}

void Tdf::mark() {
    // Every search reads the rounded positions, which stay put while the men step: the
    // nearest man to each opponent is found for all of them in one pass first.
    const Tmteam& them = *enemy;
    std::array<std::int32_t, 12> nearest;  // by opponent; 0 and 11 unused
#if defined(__SSE2__)
    // Opponents 0..11 (the last a copy of 10) four to a vector, each as an (x, y) pair of
    // 16 bits: one multiply-add gives four squared distances at once. It holds while every
    // coordinate lies in -16384..16383: the differences fit 16 bits and no sum of two
    // squares passes 2^31 - 1.
    alignas(16) std::int16_t pairs[24];
    std::array<std::int32_t, 11> mine;
    std::uint32_t spread = 0;  // below 2^15 when every coordinate plus 16384 is
    for (int j = 0; j <= 10; ++j) {
        const Tman& e = them[j];
        const Tman& m = man[j];
        pairs[2 * j] = std::int16_t(e.x);
        pairs[2 * j + 1] = std::int16_t(e.y);
        mine[j] = std::int32_t(std::uint32_t(std::uint16_t(m.y)) << 16 | std::uint16_t(m.x));
        spread |= (std::uint32_t(e.x) + 16384u) | (std::uint32_t(e.y) + 16384u) | (std::uint32_t(m.x) + 16384u) |
                  (std::uint32_t(m.y) + 16384u);
    }
    pairs[22] = pairs[20];
    pairs[23] = pairs[21];
    if (spread < 32768u) {
        __m128i exy[3], best[3], bestd[3];
        for (int k = 0; k < 3; ++k) {
            exy[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs + 8 * k));
            best[k] = _mm_set1_epi32(-1);
            bestd[k] = _mm_set1_epi32(std::int32_t(kFar2));
        }
        for (int i = 0; i <= 10; ++i) {
            const __m128i a = _mm_set1_epi32(mine[i]);
            const __m128i slot = _mm_set1_epi32(i);
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) {
                const __m128i diff = _mm_sub_epi16(exy[k], a);
                const __m128i d = _mm_madd_epi16(diff, diff);
                const __m128i nearer = _mm_cmplt_epi32(d, bestd[k]);  // the first of equals stays
                bestd[k] = _mm_or_si128(_mm_and_si128(nearer, d), _mm_andnot_si128(nearer, bestd[k]));
                best[k] = _mm_or_si128(_mm_and_si128(nearer, slot), _mm_andnot_si128(nearer, best[k]));
            }
        }
        for (int k = 0; k < 3; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(&nearest[4 * k]), best[k]);
    } else
#endif
    {
        for (int j = 1; j <= 10; ++j) {
            const TPoint target = manpos(them[j]);
            int best = -1;
            std::int64_t bestd = kFar2;
            for (int i = 0; i <= 10; ++i) {
                const std::int64_t d = distance2(manpos(man[i]), target);
                if (d < bestd) {
                    bestd = d;
                    best = i;
                }
            }
            nearest[j] = best;
        }
    }
    for (int j = 1; j <= 10; ++j) {
        // A nearest man already used (or the keeper) leaves this opponent unmarked.
        const std::int32_t best = nearest[j];
        if (best >= 0 && free[best]) {
            step(man[best], manpos(them[j]));
            free[best] = false;
        }
    }
}

void Tdf::zone() {
    const Tman& k = man[0];
    const std::int32_t shiftx = (ball.x - k.homex) / 4;
    const std::int32_t shifty = (ball.y - 240) / 2;
    for (int i = 1; i <= 10; ++i)
        if (free[i]) step(man[i], {man[i].homex + shiftx, man[i].homey + shifty});
}

// ---- attacking positioning ------------------------------------------------------------

Tatk::Tatk(TPoint ballposition) { restart(ballposition); }

void Tatk::restart(TPoint ballposition) {
    ball.x = ballposition.X;
    ball.y = ballposition.Y;
    ball.fx = ballposition.X;
    ball.fy = ballposition.Y;
    free.fill(true);
}

void Tatk::atkmove(Tmteam& men, const Tman& gk_) {
    gk = gk_;
    copymen(man, men);
    ballchase();
    for (int i = 0; i <= 10; ++i) {
        if (!free[i] || man[i].wait != 0) continue;
        me = man[i];
        switch (me.atktype) {
            case 0: atkpos0(); break;
            case 1: atkpos1(); break;
            case 2: atkpos2(); break;
            case 3: atkpos3(); break;
            case 4: atkpos4(); break;
            case 5: atkpos5(); break;
            case 6: atkpos6(); break;
            default: throw EProgramError("invalid position type " + std::to_string(me.atktype));
        }
        step(man[i], aim);
    }
    // Copied first, rounded in both after: a copy right behind the stores would wait.
    for (int i = 0; i <= 10; ++i) {
        men[i] = man[i];
        men[i].x = man[i].x = Round(man[i].fx);
        men[i].y = man[i].y = Round(man[i].fy);
    }
}

std::int32_t Tatk::nearman(const Tball& b) const {
    std::int32_t best = 0;
    std::int64_t bestd = kFar2;
    for (int i = 0; i <= 10; ++i) {
        if (man[i].wait != 0) continue;
        const std::int64_t d = distance2(manpos(man[i]), ballpos(b));
        if (d < bestd) {
            bestd = d;
            best = i;
        }
    }
    return best;
}

void Tatk::ballchase() {
    const std::int32_t i = nearman(ball);
    free[i] = false;
    // Only reached with a waiting man when the whole side waits: he stays put like every
    // waiting man in offence.
    if (man[i].wait == 0) step(man[i], ballpos(ball));
}

namespace {

// Not deeper than home: measured from the own goal line o.
std::int32_t ruleD(std::int32_t aimx, std::int32_t o, std::int32_t homex) {
    return std::abs(o - aimx) < std::abs(o - homex) ? homex : aimx;
}

// Every outfield type but the SH follows the ball across by half its distance from the
// centre line.
std::int32_t across(const Tman& me, const Tball& ball) { return me.homey + (ball.y - 240) / 2; }

// Not past halfway.
std::int32_t ruleH(std::int32_t aimx, std::int32_t o) { return std::abs(o - aimx) > std::abs(o - 320) ? 320 : aimx; }

}  // namespace

void Tatk::atkpos0() { aim = {me.homex + (ball.x - me.homex) / 4, me.homey + (ball.y - me.homey) / 2}; }

void Tatk::atkpos1() {
    const std::int32_t o = man[0].homex;
    std::int32_t ax = ball.x - (gk.x - ball.x) / 2;
    ax = ruleD(ax, o, me.homex);
    ax = ruleH(ax, o);
    aim = {ax, across(me, ball)};
}

void Tatk::atkpos2() {
    std::int32_t ax = ball.x - (gk.homex - ball.x) / 2;
    ax = ruleD(ax, man[0].homex, me.homex);
    if (std::abs(gk.homex - ball.x) < 300) ax = ball.x + (gk.homex - ball.x) / 2;
    aim = {ax, across(me, ball)};
}

void Tatk::atkpos3() {
    const std::int32_t ax = ball.x - (gk.homex - ball.x) / 4;
    aim = {ruleD(ax, man[0].homex, me.homex), across(me, ball)};
}

void Tatk::atkpos4() { aim = {ball.x + (gk.homex - ball.x) / 4, across(me, ball)}; }

void Tatk::atkpos5() {
    if (std::abs(gk.homex - ball.x) < 200)
        aim = {ball.x + (gk.homex - ball.x) / 2, me.homey + (gk.homey - me.homey) / 2};
    else
        aim = {ball.x + (gk.homex - ball.x) / 4, me.homey};
}

void Tatk::atkpos6() { aim = {ball.x + (gk.homex - ball.x) / 2, across(me, ball)}; }
