// The match: kick-off, the engine step, body contacts, pitch bounds, the out-of-play
// rules with goals and set pieces, substitutions, and the end of a match with its files.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "match/Umatch.h"
#include "model/Uleague.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"

namespace {
constexpr std::int32_t kReady = 0;
constexpr std::int32_t kDefence = 1;
constexpr std::int32_t kOffence = 2;

constexpr TPoint kKickoff{319, 239};

void setpos(Tman& m, TPoint p) {
    m.x = p.X;
    m.y = p.Y;
    m.fx = p.X;
    m.fy = p.Y;
}

void roundpos(Tman& m) {
    m.x = Round(m.fx);
    m.y = Round(m.fy);
}

// -1 for a defensive type (GK, CB, DM, OV), +1 for an attacking one (AM, SH, FW).
std::int32_t kind(std::int32_t atktype) { return atktype / 4 * 2 - 1; }

void release(Tgame* g) { delete g; }
}  // namespace

std::string goalfile(std::int32_t n) { return "data/tmp/goal" + IntToStr(n); }

// ---- kick-off -------------------------------------------------------------------------

Tgame::Tgame(const std::array<std::int32_t, 2>& clubs)
    : Tgame(clubs, leagues[0] ? leagues[0]->day : throw EProgramError("no season is running for the match")) {}

Tgame::Tgame(const std::array<std::int32_t, 2>& clubs, std::int32_t day) {
    const std::int32_t hs = homeside(day);
    if (hs >= 0) home[hs] = true;
    // Both clubs are checked before either is filled: filling counts the starters' games.
    for (int i = 0; i < 2; ++i) {
        const Tteam& club = clubof(clubs[i]);
        if (club.lastmenber() < 10)
            throw EGameError(Format("%s は試合に出る11人がそろっていません", club.name.c_str()));
    }
    for (int i = 0; i < 2; ++i) {
        team[i] = clubs[i];
        clubof(clubs[i]).matchset(man[i], home[i]);
        man[i][0].homex = 0;
    }
    for (Tman& m : man[1]) {
        m.homex = 640 - m.homex;
        m.homey = 480 - m.homey;
        setpos(m, {m.homex, m.homey});
    }
    phase = {kDefence, kDefence};
    ball.x = kKickoff.X;
    ball.y = kKickoff.Y;
    ball.fx = kKickoff.X;
    ball.fy = kKickoff.Y;
    ball.speed = 2;
    Randomize();
    ball.angle = std::atan2(0.0, double(2 * Random(2) - 1));
}

// Unfinished, nothing is written: an abandoned match leaves no trace.
Tgame::~Tgame() = default;

// ---- the engine step ------------------------------------------------------------------

void Tgame::play(std::int32_t t) {
    clock = t / 10;
    teammove();
    if (phase[0] > kReady) tackle();
    inpitch(man[0]);
    inpitch(man[1]);
    kick.setdata(man, ball);
    ball = kick.ballmove(phase);
    outcheck();
}

void Tgame::teammove() {
    for (int s = 0; s < 2; ++s) {
        switch (phase[s]) {
            case kReady: resetmove(man[s]); break;
            case kDefence:
                df_[s].restart(ball);
                df_[s].dfmove(man[s], man[1 - s]);
                break;
            case kOffence:
                atk_[s].restart(ballpos(ball));
                atk_[s].atkmove(man[s], man[1 - s][0]);
                break;
        }
    }
}

void Tgame::resetmove(Tmteam& men) {
    Tman& k = men[0];
    const TPoint target = std::abs(ball.x - k.homex) < 100 ? ballpos(ball) : TPoint{k.homex, k.homey};
    movetoward(k.fx, k.fy, target, k.speed);
    roundpos(k);
    for (int i = 1; i < 11; ++i) {
        Tman& m = men[i];
        movetoward(m.fx, m.fy, {m.homex, m.homey}, m.speed);
        roundpos(m);
    }
}

void Tgame::tackle() {
    // Two boxes overlap (hitcheck of the man boxes) when both differences of the rounded
    // positions lie in -5..5. Contacts move exact positions only, so the rounded ones of
    // side 1 are gathered once, four to a vector (the twelfth place is never read), and
    // each man of side 0 tests all eleven at once; contacts are rare.
    using Tv4 = std::uint32_t __attribute__((vector_size(16)));
    Tv4 bx[3] = {}, by[3] = {};
    for (int j = 0; j < 11; ++j) {
        bx[j / 4][j % 4] = std::uint32_t(man[1][j].x);
        by[j / 4][j % 4] = std::uint32_t(man[1][j].y);
    }
    const Tv4 lanes[3] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}};
    for (int i = 0; i < 11; ++i) {
        Tman& a = man[0][i];
        if (a.wait != 0) continue;  // tested once: a loser still meets the later opponents
        const std::uint32_t ax = std::uint32_t(a.x) + 5, ay = std::uint32_t(a.y) + 5;
        Tv4 any = {};
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) any |= (ax - bx[k] < 11u) & (ay - by[k] < 11u) & lanes[k];
        if ((any[0] | any[1] | any[2] | any[3]) == 0) continue;
        for (int j = 0; j < 11; ++j) {
            if (std::uint32_t(a.x) + 5 - std::uint32_t(man[1][j].x) >= 11u ||
                std::uint32_t(a.y) + 5 - std::uint32_t(man[1][j].y) >= 11u)
                continue;
            Tman& b = man[1][j];
            if (b.wait != 0) continue;
            const std::int32_t ra = Random(a.strength);
            const std::int32_t rb = Random(b.strength);
            if (rb < ra) {
                movetoward(b.fx, b.fy, manpos(a), (rb - ra) / 2 + 1);
                if (j > 0) b.wait = 45;
            } else if (ra < rb) {
                movetoward(a.fx, a.fy, manpos(b), (ra - rb) / 2 + 1);
                if (i > 0) a.wait = 45;
            }
        }
    }
    for (Tmteam& side : man)
        for (Tman& m : side)
            if (m.wait > 0) --m.wait;
}

void Tgame::inpitch(Tmteam& men) {
    for (Tman& m : men) {
        m.fx = std::max(10.0, std::min(630.0, m.fx));
        m.fy = std::max(10.0, std::min(470.0, m.fy));
        roundpos(m);
    }
}

// ---- out of play ----------------------------------------------------------------------

void Tgame::outcheck() {
    if (ball.x >= 631) goalline(man[1][0], 0);
    if (ball.x <= 9) goalline(man[0][0], 1);
    if (ball.y <= 9 || ball.y >= 471) {
        ball.speed = 0;
        ball.y = ball.y / 470 * 460 + 10;
        ball.fy = ball.y;
        if (kick.last.side != -1) setplay(1 - kick.last.side);
        phase = {kDefence, kDefence};
    }
}

void Tgame::goalline(const Tman& keeper, std::int32_t s) {
    enum { kOut, kPost, kGoal } result = kOut;
    const std::int32_t y = ball.y;
    if (ball.z < 13.5) {
        if ((y >= 210 && y <= 212) || (y >= 268 && y <= 270))
            result = kPost;
        else if (y >= 213 && y <= 267)
            result = kGoal;
    } else if (ball.z <= 14.5 && y >= 216 && y <= 264) {
        result = kPost;  // the bar
    }

    const TPoint keeperhome{keeper.homex, keeper.homey};
    switch (result) {
        case kPost:
            // Left beyond the line: the next ball step brings it back.
            ball.post = true;
            ball.speed = std::max(0.8, ball.speed);
            ball.angle = std::numbers::pi - ball.angle;
            break;
        case kGoal:
            goalin(s);
            kick.last = {};
            kick.prev = {};
            ball.x = kKickoff.X;
            ball.y = kKickoff.Y;
            ball.fx = kKickoff.X;
            ball.fy = kKickoff.Y;
            phase = {kDefence, kDefence};
            for (Tmteam& side : man)
                for (Tman& m : side) {
                    setpos(m, {m.homex, m.homey});
                    m.wait = 0;
                }
            // Rolls into the half of the side that conceded.
            ball.angle = std::atan2(0.0, double(keeper.homex - 320));
            ball.speed = 2;
            ball.vz = 0;
            break;
        case kOut: {
            ball.speed = 0;
            const TPoint p = pointto(keeperhome, {320, 240}, 20);
            ball.x = p.X;
            ball.y = p.Y;
            ball.fx = p.X;
            ball.fy = p.Y;
            if (kick.last.side == s) {
                // Goal kick: everybody back home, the phases stay.
                for (Tmteam& side : man)
                    for (Tman& m : side) {
                        setpos(m, {m.homex, m.homey});
                        m.wait = 0;
                    }
            } else {
                ball.y = y < 240 ? 10 : 470;
                ball.fy = ball.y;
                setplay(s);
                phase = {kDefence, kDefence};
            }
            break;
        }
    }
}

void Tgame::setplay(std::int32_t k) {
    for (int c = 0; c < 2; ++c) {
        // The taker moves up from his own goal line, the other side from halfway.
        const std::int32_t h = c == k ? man[c][0].homex : 320;
        for (int i = 0; i < 11; ++i) {
            Tman& m = man[c][i];
            m.wait = 0;
            if (i == 0)
                setpos(m, {m.homex, m.homey});
            else
                setpos(m, {m.homex + (ball.x - h) / 2, m.homey + (ball.y - 240) / 4});
        }
    }
    int nearest = 0;
    double best = 2000;
    for (int i = 0; i < 11; ++i) {
        const double d = distance(manpos(man[k][i]), ballpos(ball));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    setpos(man[k][nearest], ballpos(ball));
}

void Tgame::goalin(std::int32_t s) {
    std::string line = Format("%.2d", std::min(clock / 60, 90));
    goalcount = 70 + s;
    const auto owngoal = [&] {
        scorer = "Own Goal";
        goallist[s].Add(line + "99");
    };
    if (kick.last.side != s) {
        if (phase[1 - s] == kOffence) {
            owngoal();
            return;
        }
        kick.last = kick.prev;
        kick.prev = {-1, 0};
        // The touch before is no better (the conceding side again, or nobody): nobody of
        // the scoring side can be credited.
        if (kick.last.side != s) {
            owngoal();
            return;
        }
    }
    Tteam& club = clubof(team[s]);
    // A man in the substitution's slot is the substitute: written with his member index,
    // and his goal or assist counts toward his form.
    const auto credit = [&](std::int32_t slot) {
        if (slot != change[s].slot) return Format("%.2d", slot);
        Tplayer* p = club.getmenber(change[s].menber);
        p->formchange = AddInt(p->formchange, 1);
        return IntToStr(change[s].menber);
    };
    const std::int32_t slot = kick.last.slot;
    const Tman& shooter = man[s][slot];
    line += credit(slot);
    if (slot == change[s].slot)
        scorer = IntToStr(change[s].menber + 1) + shooter.name.str();
    else
        scorer = Format("%.2d", slot + 1) + shooter.name.str();
    kick.zikyo = scorer + "が決めた";
    if (kick.prev.side == s) {
        const std::int32_t a = kick.prev.slot;
        line += credit(a);
        kick.zikyo = Format("%.2d", a + 1) + man[s][a].name.str() + "のアシストから" + kick.zikyo;
    }
    goallist[s].Add(line);
}

// ---- substitutions --------------------------------------------------------------------

void Tgame::autochange(std::int32_t side) {
    if (change[side].slot != -1 || clubof(team[side]).lastmenber() == 10) return;
    const std::int32_t d = goallist[side].Count() - goallist[1 - side].Count();
    bool due = false;
    bool defensive = false;
    switch (d) {
        case -2: due = true; break;
        case -1: due = clock > 3600; break;
        case 0: due = clock > 4500; break;
        case 1:
            due = clock > 4800;
            defensive = true;
            break;
        case 2:
            due = clock > 4200;
            defensive = true;
            break;
        default: break;
    }
    if (!due) return;
    const Tchange c = changeselect(side, defensive);
    if (c.menber != 0) manchange(side, c.slot, c.menber);
}

Tchange Tgame::changeselect(std::int32_t side, bool defensive) const {
    const Tteam& club = clubof(team[side]);
    std::int32_t best = 3;
    std::int32_t pick = 0;
    for (std::int32_t i = 11; i <= std::min(12, club.lastmenber()); ++i) {
        const std::int32_t t = club.getmenber(i)->atktype;
        if (!defensive && kind(t) > 0 && t >= best) {
            best = t;
            pick = i;
        } else if (defensive && kind(t) < 0 && t < best) {
            best = t;
            pick = i;
        }
    }
    if (pick == 0) return {0, 0};
    // Off goes the most advanced defensive man for an attacking change, the deepest
    // attacking man for a defensive one (formation x, then slot).
    std::int32_t off = -1;
    for (std::int32_t i = 1; i < 11; ++i) {
        const std::int32_t k = kind(club.getmenber(i)->atktype);
        if (k != (defensive ? 1 : -1)) continue;
        if (off < 0) {
            off = i;
            continue;
        }
        const std::int32_t x = club.pos[i].X, bx = club.pos[off].X;
        if (defensive ? x < bx : x >= bx) off = i;
    }
    if (off < 0) return {0, 0};
    return {off, pick};
}

void Tgame::manchange(std::int32_t side, std::int32_t slot, std::int32_t menber) {
    Tteam& club = clubof(team[side]);
    if (change[side].slot != -1 || slot < 0 || slot > 10 || menber < 11 || menber > 12 || menber > club.lastmenber())
        return;
    change[side] = {slot, menber};
    Tplayer* p = club.getmenber(menber);
    p->worthchange(1);
    p->setmotivation(-Random(2));
    Tman& m = man[side][slot];
    p->tomatch(m, home[side]);
    setpos(m, {320, 480});  // the halfway line on the bottom touchline
    m.wait = 50;
}

// ---- replay ---------------------------------------------------------------------------

void Tgame::vtrrecord() {
    if (!vtr) vtr = std::make_unique<TStringList>();
    if (goalcount != 0) {
        vtr->Add("g");
        return;
    }
    std::string line;
    line.reserve(144);
    const auto add = [&](std::int32_t v) { line += Format("%.3d", std::max(0, v)); };
    for (const Tmteam& side : man)
        for (const Tman& m : side) {
            add(m.x - 6);
            add(m.y - 6);
        }
    add(ball.x - 3);
    add(ball.y - 3);
    add(ball.x - 3 - Round(0.75 * ball.z));
    add(ball.y - 3 - Round(1.5 * ball.z));
    vtr->Add(line);
}

// ---- the end of a match ---------------------------------------------------------------

void Tgame::finish(std::int32_t ticksperframe) {
    if (finished_) return;
    savegoals(ticksperframe);
    finished_ = true;
    benchend();
}

void Tgame::savegoals(std::int32_t ticksperframe) const {
    if (vtr) {
        // Each side's emblem heads the replay, then the frame lines.
        TStringList lines = *vtr;
        lines.Insert(0, IntToStr(ticksperframe));
        AtomicWriteFile("data/tmp/match.dat",
                        WriteBmp24(clubof(team[0]).emblem) + WriteBmp24(clubof(team[1]).emblem) + lines.Text());
    }
    // No file of an earlier match may be mistaken for this one's.
    DeleteFile(goalfile(0));
    DeleteFile(goalfile(1));
    try {
        for (int n = 0; n < 2; ++n) goallist[n].SaveToTempFile(goalfile(n));
    } catch (const EGameError& e) {
        DeleteFile(goalfile(0));
        DeleteFile(goalfile(1));
        throw EGameError(std::string("試合の得点を保存できませんでした：") + e.what());
    }
}

void Tgame::benchend() {
    for (int s = 0; s < 2; ++s) {
        Tteam& club = clubof(team[s]);
        const std::int32_t d = goallist[s].Count() - goallist[1 - s].Count();
        for (std::int32_t j = 11; j <= std::min(12, club.lastmenber()); ++j) {
            Tplayer* p = club.getmenber(j);
            const std::int32_t v = kind(p->atktype);
            if (change[s].menber == j) {
                const std::int32_t f = d == 0 ? v : (v * d > 0 ? 3 * v : -v);
                p->formchange = AddInt(p->formchange, f);
            } else {
                const std::int32_t e = 4 - std::min(std::abs(p->peakage - p->age), 3);
                p->setmotivation(-Random(e + 1));
                p->formdown(1);
            }
        }
    }
}

Tgameptr makegame(const std::array<std::int32_t, 2>& clubs) {
    return Tgameptr(new Tgame(clubs), TgameDeleter{release});
}

void endgame(Tgameptr& game, std::int32_t ticksperframe) {
    Tgameptr g = std::move(game);  // freed on the way out, thrown or not
    if (g) g->finish(ticksperframe);
}

void endgame(std::unique_ptr<Tgame>& game, std::int32_t ticksperframe) {
    std::unique_ptr<Tgame> g = std::move(game);
    if (g) g->finish(ticksperframe);
}

// ---- background matches ---------------------------------------------------------------

void Tleague::bgmatch(bool all, std::int32_t t) {
    if (t > fulltime) return;
    const int first = all ? 0 : 1;  // fixture 0 is otherwise the watched match
    if (t == 0) {
        for (int m = first; m < dayfixtures; ++m) {
            const Tfixture& f = fixture(m);
            bggame[m] = makegame({table[f[0]][tcteam], table[f[1]][tcteam]});
        }
        return;
    }
    if (t < fulltime) {
        for (int m = first; m < dayfixtures; ++m) {
            if (!bggame[m]) continue;
            bggame[m]->play(t);
            bggame[m]->autochange(0);
            bggame[m]->autochange(1);
        }
        return;
    }
    // One fixture's goal files are read before the next match writes its own.
    for (int m = first; m < dayfixtures; ++m) {
        if (!bggame[m]) continue;
        endgame(bggame[m]);
        try {
            goalload(m);
        } catch (...) {
            DeleteFile(goalfile(0));
            DeleteFile(goalfile(1));
            throw;
        }
        matchresult(m);
    }
}
