// Ball handling of a match: touches, first touches and saves, possession, and the actions
// of the man on the ball with the ballistic kick they share.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "match/Umatch.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"

namespace {
// Phases of one side, indexed by side in `phase`: kReady is a restart, where keep() passes and,
// once the ball moves, both sides go to kDefence; winning the ball turns kDefence into kOffence
// for the winner and kDefence for the other side; only a side in kOffence runs actions.
constexpr std::int32_t kReady = 0;
constexpr std::int32_t kDefence = 1;
constexpr std::int32_t kOffence = 2;

// Same drop per step that ballstep takes off vz, so kick() can solve the launch for the path
// ballstep will actually fly.
constexpr double kGravity = 0.025;

// Actions of the man on the ball, in the order of the weighted draw.
constexpr std::int32_t kPass = 0;
constexpr std::int32_t kDribble = 1;
constexpr std::int32_t kCross = 2;
constexpr std::int32_t kShot = 3;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Commentary: shirt number, name and phrase run together.
std::string line(std::int32_t slot, const std::string& name, const char* phrase) {
    // "%.2d" pads the number to two digits: slot 8 gives "09" followed by the name and the phrase.
    return Format("%.2d", slot + 1) + name + phrase;
}
}  // namespace

// ---- touches ----------------------------------------------------------------------------

Tkick::Tkick() : zikyo("試合開始") {}

// match_ keeps the caller's sides so that a keeper's wait set in ballmove reaches the match as
// well as this copy; `men` must therefore outlive the following ballmove.
void Tkick::setdata(std::array<Tmteam, 2>& men, const Tball& b) {
    event = 0;
    toucher = {-1, -1};
    ball = b;
    copymen(man[0], men[0]);
    copymen(man[1], men[1]);
    match_ = &men;
}

// a is half a draw against control: a = 15 cuts the speed by 15 percent (2.0 to 1.7) and turns the
// ball by ±48 degrees, with r choosing the sign. Returns true when the ball is slowed below 0.5,
// which counts as controlled.
bool Tkick::trap() {
    const std::int32_t a = Random(kicker.control) / 2;
    const std::int32_t r = Random(2) * 2 - 1;
    deflect = r * (a + 1) * 3;
    ball.speed = (100 - a) * ball.speed / 100;
    return ball.speed < 0.5;
}

// Events are 4*s plus 1 (keeper holds), 2 (keeper parries), 3 (controlled) or 4 (deflected), with
// s the side; event stays 0 when nobody touches the ball, when it passes over a man's head, or
// when a keeper outside his save area fails to control it.
void Tkick::touchcheck() {
    if (ball.z > 12.5) return;
    const TRect ballbox{ball.x - 1, ball.y - 1, ball.x + 1, ball.y + 1};
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t i = 0; i < 11; ++i) {
            const Tman& m = man[s][i];
            if (!hitcheck(manbox(m), ballbox)) continue;
            // The first man over the ball decides the step, whatever happens to him.
            if ((kicking && last == Ttouch{s, i}) || m.wait > 0) {
                // -1 makes ballmove skip touchset, so the ball runs on as if nobody had touched
                // it.
                event = -1;
                return;
            }
            kicker = m;
            toucher = {s, i};
            side = s;
            // A save needs the keeper (i == 0) of a defending side within 80 across and 110 along
            // of his home; the first two traps only slow the ball, and the third decides between
            // hold and parry.
            if (i == 0 && phase[s] == kDefence && std::abs(ball.x - m.homex) < 80 && std::abs(ball.y - m.homey) < 110) {
                trap();
                trap();
                ball.z = 0;
                event = trap() ? 4 * s + 1 : 4 * s + 2;
                return;
            }
            if (ball.z > 10) return;  // over his head; he still counts as touching
            if (trap())
                event = 4 * s + 3;
            else if (i > 0)
                event = 4 * s + 4;
            // A keeper away from his save who fails to control only slows the ball.
            return;
        }
    }
}

// The old last becomes prev and dribblecount restarts; kicking also clears once the ball leaves
// the kicker (toucher -1), so he may touch it again later.
void Tkick::touchset() {
    if (toucher != last) {
        if (toucher.side != -1) {
            prev = last;
            last = toucher;
            dribblecount = 0;
        }
        kicking = false;
    }
    if (ball.speed < 0.5) kicking = false;
}

void Tkick::keep() {
    touchset();
    switch (phase[side]) {
        case kReady:
            pass();
            if (ball.speed != 0) phase = {kDefence, kDefence};
            break;
        case kDefence:
            // Winning the ball only changes possession; he acts on a later touch.
            phase[side] = kOffence;
            phase[1 - side] = kDefence;
            break;
        case kOffence: actrun(); break;
    }
}

// `phases` is read in and written back only for holds (both sides reset to kReady) and controls
// (the phases keep() set); every case ends with one ballstep.
Tball Tkick::ballmove(std::array<std::int32_t, 2>& phases) {
    phase = phases;
    touchcheck();
    switch (event) {
        case -1: break;
        case 0: touchset(); break;
        case 1:
        case 5:
            // The keeper holds it: the ball rises above him and drops back while both walk
            // back for the restart.
            ball.speed = 0;
            phases = {kReady, kReady};
            // 13 is above the 12.5 ceiling of touchcheck, so nobody can touch the ball until it
            // drops back.
            ball.z = 13;
            ball.vz = 0.5;
            break;
        case 2:
        case 6: {
            // The result is a random turn of 135 degrees or more minus the old angle, which sends
            // the ball back toward where it came from; speed rises by one.
            ball.angle = radians(135 + Random(91)) - ball.angle;
            ball.speed = ball.speed + 1;
            ball.spin = 0;
            // Integer division gives the side: event 2 gives 0, event 6 gives 1.
            const std::int32_t s = event / 4;
            man[s][0].wait = 20;
            if (match_) (*match_)[s][0].wait = 20;
            zikyo = "01" + kicker.name.str() + "が止めた";
            break;
        }
        case 3:
        case 7: {
            ball.speed = 0;
            keep();
            const TPoint k = manpos(kicker);
            // t is half the flight time at launch speed: a target 100 away at speed 2 gives t =
            // 25, and spin 0.01 gives a lead of 0.25 radians.
            const double t = ball.speed != 0 ? distance(k, target) / 2 / ball.speed : 0;
            // Lead against the curve so the spin bends the ball back on line.
            ball.angle = std::atan2(target.Y - k.Y, target.X - k.X) - ball.spin * t;
            phases = phase;
            break;
        }
        case 4:
        case 8:
            touchset();
            // kicking stops the deflecting man from touching the ball again while he still
            // overlaps it; the 12-unit shift carries the ball along its new line.
            kicking = true;
            ball.angle = ball.angle + radians(deflect);
            ball.spin = 0;
            ball.fx = ball.fx + 12 * std::cos(ball.angle);
            ball.fy = ball.fy + 12 * std::sin(ball.angle);
            break;
    }
    ballstep(ball);
    return ball;
}

// ---- actions ----------------------------------------------------------------------------

TPoint Tkick::goalpoint() const {
    // The goal being attacked is the home of the other side's keeper.
    const Tman& gk = man[1 - side][0];
    return {gk.homex, gk.homey};
}

// Weights are 110 minus each error, shifted so the worst becomes 1: errors 20, 40, 60, 30 give 90,
// 70, 50, 80, and then 41, 21, 1, 31. The distance to goal (dx) and to the centre line (dy) then
// zero out some actions before the cumulative draw.
std::int32_t Tkick::actselect() {
    std::array<std::int32_t, 4> w{110 - kicker.passerr, 110 - kicker.dribbleerr, 110 - kicker.crosserr,
                                  110 - kicker.shooterr};
    std::int32_t m = 200;
    for (std::int32_t v : w) m = std::min(m, v);
    for (std::int32_t& v : w) v = v - m + 1;

    const TPoint g = goalpoint();
    const std::int32_t dx = std::abs(ball.x - g.X);
    const std::int32_t dy = std::abs(240 - ball.y);
    if (dx <= 75) {
        w[kPass] = w[kDribble] = 0;
    } else if (dx <= 120) {
        if (dy > 120) w[kPass] = 0;
        if (dy < 90) w[kPass] = w[kDribble] = 0;
    } else if (dx <= 199) {
    } else if (dx <= 439) {
        w[kCross] = w[kShot] = 0;
    } else {
        w[kDribble] = w[kCross] = 0;
    }
    if (dy <= 100) w[kCross] = 0;
    if (dy >= 160) w[kShot] = 0;

    const std::int32_t r = Random(w[0] + w[1] + w[2] + w[3]) + 1;
    std::int32_t total = 0;
    for (std::int32_t a = 0; a < 4; ++a) {
        total += w[a];
        if (r <= total) return a;
    }
    return kPass;  // not reached: some weight is always left
}

void Tkick::actrun() {
    if (ball.speed != 0) return;
    // A dribble run forces dribble: the first sets dribblecount to 2, and without reaching the box
    // the count runs 2, 1, 0 over three dribbles before actselect is used again; touchset resets
    // it when another man touches.
    const std::int32_t action = dribblecount != 0 ? kDribble : actselect();
    switch (action) {
        case kPass:
            pass();
            // longpass does nothing when pass already kicked, so it only acts when no receiver
            // passed passcheck; the same holds after cross and clear.
            longpass();
            break;
        case kDribble:
            if (dribblecount == 0) {
                dribblecount = 2;
                dribble();
            } else {
                const TPoint g = goalpoint();
                if (std::abs(ball.x - g.X) < 120 && std::abs(ball.y - g.Y) < 90) {
                    dribblecount = 0;  // at the box he chooses afresh next time
                } else {
                    dribblecount = dribblecount - 1;
                    dribble();
                }
            }
            break;
        case kCross:
            cross();
            longpass();
            break;
        case kShot:
            if (std::abs(ball.x - goalpoint().X) > 320) {
                clear();
                longpass();
            } else {
                shoot();
            }
            break;
    }
}

void Tkick::kick(std::int32_t spinfactor, double spread, double elevation, double power) {
    // The elevation is drawn within ±spread degrees of `elevation`. With d = 200, power 0.5 and 45
    // degrees (tan 1), v = sqrt(200*0.5*0.025) ≈ 1.58, and vz equals v.
    const double theta = radians(Random(Round(2 * spread) + 1) + elevation - spread);
    const double tn = std::tan(theta);
    const double d = distance(target, manpos(kicker));
    const double v = std::sqrt(d * power * kGravity / tn);
    if (v > 3) {
        // Too far for a flat kick: capped along the ground, steeper up.
        ball.speed = 3;
        ball.vz = d * power / 3 * kGravity;
    } else {
        ball.speed = v;
        ball.vz = tn * v;
    }
    ball.spin = Random(spinfactor) * kicker.curve;
    kicking = true;
}

void Tkick::passkick(TPoint p) {
    const TPoint k = manpos(kicker);
    if (distance(k, p) < 45) {
        // Along the ground; no kicking flag, so the passer may touch it again.
        ball.speed = distance(target, k) / 50;
        ball.vz = 0;
        ball.spin = 0;
    } else {
        kick(4, kicker.passerr / 5.0, 30, 0.45);
    }
}

// Bubble-orders this step's copy of the side by x, farthest from goal first, so index 10 ends up
// nearest the goal line.
void Tkick::sortforward() {
    const std::int32_t gx = goalpoint().X;
    Tmteam& t = man[side];
    for (std::int32_t i = 0; i <= 9; ++i)
        for (std::int32_t j = i + 1; j <= 10; ++j)
            if (std::abs(gx - t[i].x) < std::abs(gx - t[j].x)) std::swap(t[i], t[j]);
}

bool Tkick::passcheck(TPoint p) {
    if (ball.speed != 0) return false;
    // Fails whenever the ball is already moving, when p lies more than 560 from the goal in x, or
    // when an opponent is within 30 times his speed (speed 0.95 gives 28.5).
    if (std::abs(p.X - goalpoint().X) > 560) return false;
    for (const Tman& o : man[1 - side])
        if (distance(p, manpos(o)) < 30 * o.speed) return false;
    return true;
}

namespace {
// Where a pass to r is aimed before the spread: ahead of him toward the goal line by the
// time the ball needs to reach him.
TPoint leadpoint(const Tman& r, TPoint k, TPoint g) {
    const TPoint rp = manpos(r);
    // A receiver 100 away with speed 0.8 is led by 16 toward the goal line along his own y.
    const double lead = distance(rp, k) / 5 * r.speed;
    return pointto(rp, {g.X, r.y}, lead);
}

// kicker is a copy, so he is found in the sorted side by his home spot.
bool samehome(const Tman& a, const Tman& b) { return a.homex == b.homex && a.homey == b.homey; }
}  // namespace

void Tkick::pass() {
    if (ball.speed != 0) return;
    sortforward();
    const TPoint g = goalpoint();
    const TPoint k = manpos(kicker);
    const std::int32_t err = kicker.passerr;
    // Receivers are tried from nearest the goal backward, and the first whose lead point is open
    // gets the pass; a forward pass scatters X around p, while a backward one pulls X from the
    // receiver toward the ball.
    for (std::int32_t n = 10; n >= 0; --n) {
        const Tman& r = man[side][n];
        if (samehome(r, kicker)) continue;
        const TPoint p = leadpoint(r, k, g);
        if (!passcheck(p)) continue;
        if (std::abs(g.X - p.X) < std::abs(g.X - ball.x))
            target.X = p.X - err / 6 + Random(err) / 3;
        else
            target.X = pointto(manpos(r), ballpos(ball), Random(err) / 6).X;
        target.Y = p.Y - err / 6 + Random(err) / 3;
        passkick(p);
        return;
    }
}

void Tkick::longpass() {
    if (ball.speed != 0) return;
    sortforward();
    // The man nearest the goal, or the next one when that is the kicker.
    const Tman& r = samehome(man[side][10], kicker) ? man[side][9] : man[side][10];
    const std::int32_t err = kicker.passerr;
    target = leadpoint(r, manpos(kicker), goalpoint());
    target.X = target.X - err / 2 + Random(err) / 4;
    target.Y = target.Y - err / 2 + Random(err) / 4;
    kick(5, err / 5.0, 40, 0.5);
}

void Tkick::cross() {
    if (ball.speed != 0) return;
    const TPoint g = goalpoint();
    const TPoint k = manpos(kicker);
    const Tman* r = nullptr;
    double best = 120;
    for (const Tman& m : man[side]) {
        // Any man sharing either home coordinate with the kicker is skipped, the kicker included;
        // only men within 120 of the goal qualify.
        if (m.homex == kicker.homex || m.homey == kicker.homey) continue;
        const double d = distance(manpos(m), g);
        if (d < best) {
            best = d;
            r = &m;
        }
    }
    if (!r) return;
    target = manpos(*r);
    target.X = pointto(target, g, std::abs(r->x - k.X) / 50.0).X;
    const std::int32_t err = kicker.crosserr;
    kick(5, err / 10.0, 15, 0.45);
    // kick() has already set height and speed from the unshifted target; ballmove aims the angle
    // at this shifted one.
    target = pointto(target, k, Random(err) / 4 - err / 2);
    zikyo = line(last.slot, kicker.name, "はクロスを入れた");
}

void Tkick::shoot() {
    if (ball.speed != 0) return;
    // Ball in the upper half aims at y 265, otherwise at 215; elevation grows and power varies
    // with the shooting error.
    const std::int32_t s = ball.y <= 240 ? 1 : -1;
    const std::int32_t err = kicker.shooterr;
    target = {goalpoint().X, 240 + 25 * s};
    target.Y = target.Y - err / 6 + Random(err / 3 + 1);
    const double b = Random(err) / 3.0 + 10;
    const double c = (Random(2 * err) - err) / 500.0 + 0.5;
    kick(5, 0, b, c);
    zikyo = line(last.slot, kicker.name, "はシュート");
}

void Tkick::dribble() {
    if (ball.speed != 0) return;
    const double s = 30 * kicker.speed;
    const TPoint k = manpos(kicker);
    const TPoint g = goalpoint();
    std::array<TPoint, 5> pts;
    // Candidates are a point s ahead toward the goal line plus two toward each touchline, then
    // sorted nearest the goal first.
    pts[0] = pointto(k, {g.X, k.Y}, s);
    for (std::int32_t e = 0; e < 2; ++e) {
        const TPoint edge = pointto(k, {k.X, e * 480}, s);
        pts[1 + 2 * e] = pointto(edge, pts[0], s);
        pts[2 + 2 * e] = pointto(pts[0], edge, s);
    }
    for (std::int32_t i = 0; i <= 3; ++i)
        for (std::int32_t j = i + 1; j <= 4; ++j)
            if (distance(pts[j], g) < distance(pts[i], g)) std::swap(pts[i], pts[j]);
    for (const TPoint& p : pts) {
        if (std::abs(p.Y - 240) >= 220) continue;  // too close to a touchline
        if (std::abs(p.X - g.X) <= 50) continue;
        if (!passcheck(p)) continue;  // fails for all once the ball moves
        target = p;
        // Only the first candidate that passes kicks: low (5 ± 1 degrees) with power 0.3 plus a
        // share of the dribble error.
        kick(1, 1, 5, Random(kicker.dribbleerr) / 200.0 + 0.3);
    }
}

void Tkick::clear() {
    if (ball.speed != 0) return;
    const TPoint g = goalpoint();
    bool forward = false;  // an opponent up near our goal
    for (std::int32_t i = 1; i <= 10; ++i)
        if (std::abs(man[1 - side][i].x - g.X) > 490) forward = true;
    // Clears only with an opponent more than 490 from the attacked goal and the ball more than 520
    // from it; otherwise actrun's longpass acts instead.
    if (!forward || std::abs(ball.x - g.X) <= 520) return;
    const std::int32_t err = kicker.shooterr;
    const TPoint centre{320, 240};
    // Aimed at the touchline on the ball's side, then moved off it by random amounts scaled by the
    // error.
    target.Y = ball.y > 240 ? 480 : 0;
    target.X = pointto(centre, ballpos(ball), Random(err)).X;
    target.Y = pointto(target, centre, Random(err)).Y;
    kick(5, err / 5.0, 45, 0.5);
    zikyo = line(last.slot, kicker.name, "がクリア");
}
