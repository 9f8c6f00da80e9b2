#pragma once
// The match engine: the records every part of a match step shares, the pitch geometry,
// and the classes that run one step (positioning, ball handling, the match itself).
//
// Pitch: 640 x 480 units, x along the pitch (goal lines x = 0 and x = 640), y across from
// the top touchline. Side 0 defends x = 0, side 1 defends x = 640. Positions are kept
// exactly (fx, fy) and rounded (x, y); whoever moves a man or the ball rounds after the
// move, and everything that tests contact, distance or out of play reads the rounded one.
#include <array>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "match/Udirection.h"
#include "model/Uplayer.h"
#include "platform/core/TObject.h"

// ---- records and geometry -------------------------------------------------------------

// A man's name on the pitch: one shared copy of the text for every record of him, so
// that copying a man (positioning and ball handling work on copies every step) copies a
// pointer and never the text. Names are kept once for the run of the program.
class Tname {
public:
    Tname() = default;
    Tname(const std::string& s) : text_(intern(s)) {}
    Tname(const char* s) : text_(intern(s)) {}
    const std::string& str() const { return text_ ? *text_ : empty(); }
    operator const std::string&() const { return str(); }
    // Shared copies: the same text is the same copy.
    friend bool operator==(const Tname& a, const Tname& b) { return a.text_ == b.text_; }
    friend bool operator==(const Tname& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const Tname& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const Tname& n);

private:
    static const std::string* intern(std::string_view s);  // nullptr for the empty name
    static const std::string& empty();
    const std::string* text_ = nullptr;
};

// One player on the pitch.
struct Tman {
    Tname name;
    std::int32_t x = 0, y = 0;          // rounded position
    std::int32_t homex = 0, homey = 0;  // formation point of the slot (keeper: own goal line)
    double speed = 0;                   // distance run in one engine step
    double curve = 0;                   // spin per unit of a kick's spin factor
    double fx = 0, fy = 0;              // exact position
    std::int32_t strength = 0;          // body contacts
    std::int32_t control = 0;           // first touch
    std::int32_t passerr = 0;           // spreads: 1 best .. 110 worst
    std::int32_t shooterr = 0;
    std::int32_t crosserr = 0;
    std::int32_t dribbleerr = 0;
    std::int32_t atktype = 0;  // position type 0..6: GK CB DM OV AM SH FW
    std::int32_t wait = 0;     // engine steps still out of play; 0 = active
};

// One side's eleven, index = line-up slot (0 the keeper).
using Tmteam = std::array<Tman, 11>;

// Copies a side man by man: the compiler makes a block copy of the whole array a string
// instruction that is slow to start, and every engine step copies sides several times.
inline void copymen(Tmteam& to, const Tmteam& from) {
    static_assert(std::is_trivially_copyable_v<Tman>);
#pragma GCC unroll 11
    for (std::size_t i = 0; i < to.size(); ++i) __builtin_memcpy(&to[i], &from[i], sizeof(Tman));
}

struct Tball {
    std::int32_t x = 0, y = 0;  // rounded position
    double fx = 0, fy = 0;      // exact position
    double z = 0;               // height, 0 on the ground
    double spin = 0;            // added to angle at every ball step
    double speed = 0;           // ground distance per ball step
    double vz = 0;              // vertical speed
    double angle = 0;           // direction of travel, atan2(dy, dx)
    bool post = false;          // just hit the frame; the window plays the sound and clears it
};

inline TPoint manpos(const Tman& m) { return {m.x, m.y}; }
inline TPoint ballpos(const Tball& b) { return {b.x, b.y}; }
// A man's body box: two men touch when their rounded positions differ by less than 6
// in both x and y.
inline TRect manbox(const Tman& m) { return {m.x - 3, m.y - 3, m.x + 3, m.y + 3}; }

// Throws EGameError ("数値が大きすぎて計算できません"), for the geometry below.
[[noreturn]] void geometryoverflow();
// Distance between two integer points (squares summed in checked 32-bit arithmetic).
inline double distance(TPoint a, TPoint b) {
    // Summed in 64 bits: the sum fits 32 bits exactly when every 32-bit intermediate does.
    const std::int64_t dx = std::int64_t(a.X) - b.X;
    const std::int64_t dy = std::int64_t(a.Y) - b.Y;
    const std::int64_t sum = dx * dx + dy * dy;
    if (sum > INT32_MAX) geometryoverflow();
    return std::sqrt(double(sum));
}
// The point at distance d from a toward b (away from b for a negative d).
TPoint pointto(TPoint a, TPoint b, double d);
// One full step of an exact position toward target: a nearer target is passed, a man
// on it steps along +x, a negative step moves away. The rounded position is left to the
// caller.
inline void movetoward(double& fx, double& fy, TPoint target, double step) {
    double ux, uy;
    direction(target.X - fx, target.Y - fy, ux, uy);
    fx += step * ux;
    fy += step * uy;
}
// Whether two rectangles overlap (sharing an edge is no overlap).
inline bool hitcheck(const TRect& r1, const TRect& r2) {
    return (r1.Left > r2.Left ? r1.Left : r2.Left) < (r1.Right < r2.Right ? r1.Right : r2.Right) &&
           (r1.Top > r2.Top ? r1.Top : r2.Top) < (r1.Bottom < r2.Bottom ? r1.Bottom : r2.Bottom);
}
// One ball step: flight, gravity, rolling friction and spin; rounds the position.
void ballstep(Tball& b);

// ---- defending positioning ------------------------------------------------------------

// The ball's free path as the keeper forecasts it: the ball after 30 ball steps. A match
// keeps one from step to step: while the ball runs free, the start of the next step is
// the first step of this path, so the path moves on by one ball step instead of thirty,
// and both defending sides of one step share it.
class Tballpath {
public:
    static constexpr int kSteps = 30;
    // The ball after kSteps ball steps from b.
    const Tball& ahead(const Tball& b);

private:
    std::array<Tball, kSteps + 1> ring_;  // ring_[head_] the start, then each step
    int head_ = 0;
    bool valid_ = false;
    const Tball& at(int n) const { return ring_[(head_ + n) % (kSteps + 1)]; }
};

// Moves a defending side for one engine step; a match keeps one for each side and
// restarts it every step.
class Tdf : public TObject {
public:
    Tball ball;                     // the match ball at the start of the step
    std::array<bool, 11> free{};    // may still be moved by a later routine
    Tmteam man;                     // the defending side, moved here
    const Tmteam* enemy = nullptr;  // the other side, read in place

    // path: the match's forecast, kept between steps; without one the keeper forecasts
    // afresh.
    explicit Tdf(const Tball& b, Tballpath* path = nullptr);
    // A new step from the match ball b: nobody free yet.
    void restart(const Tball& b);
    // One step of defending positioning of men against enemy.
    void dfmove(Tmteam& men, const Tmteam& enemy);
    void backrun();
    void chase();
    void keeper();
    void mark();
    void zone();

private:
    Tballpath* path_;
};

// ---- attacking positioning ------------------------------------------------------------

// Moves an attacking side for one engine step (the tactics preview keeps one for ten moves,
// a match one for each side, restarted every step).
class Tatk : public TObject {
public:
    Tball ball;                   // only the position is set
    TPoint aim;                   // aim point of the man being placed
    Tmteam man;                   // the attacking side, moved here
    Tman me;                      // the man being placed
    Tman gk;                      // the opposing keeper
    std::array<bool, 11> free{};  // still to be placed by his aim formula

    explicit Tatk(TPoint ballposition);
    // A new step with the ball at ballposition: everybody still to be placed.
    void restart(TPoint ballposition);
    // One step of attacking positioning of men; gk is the opposing keeper.
    void atkmove(Tmteam& men, const Tman& gk);
    // Slot of the active man nearest b; 0 when there is none.
    std::int32_t nearman(const Tball& b) const;
    void ballchase();
    void atkpos0();  // GK
    void atkpos1();  // CB
    void atkpos2();  // DM
    void atkpos3();  // OV
    void atkpos4();  // AM
    void atkpos5();  // SH
    void atkpos6();  // FW
};

// ---- ball handling --------------------------------------------------------------------

// A man on the pitch by side and slot; side -1 is nobody.
struct Ttouch {
    std::int32_t side = -1;
    std::int32_t slot = -1;
    friend bool operator==(const Ttouch&, const Ttouch&) = default;
};

// The ball handler of one match: finds the man who touches the ball in a step, applies
// the touch (first touch, catch, parry, deflection), lets a man in possession act, and
// advances the ball. It works on its own copies of both sides; only a parrying keeper's
// wait reaches the match's line-ups.
class Tkick : public TObject {
public:
    TPoint target;                        // aim point of the kick being made
    Ttouch toucher{0, 0};                 // the man touching the ball this step; -1 none
    std::array<std::int32_t, 2> phase{};  // this step's phases: 0 ready, 1 defence, 2 offence
    Ttouch last;                          // the man who touched the ball last
    Ttouch prev;                          // the man who touched it before last
    std::array<Tmteam, 2> man;            // this step's copy of both sides
    Tman kicker;                          // copy of the man touching the ball
    Tball ball;                           // the ball of this step
    // Touch result, s the toucher's side: -1 blocked, 0 no touch, 4s+1 caught,
    // 4s+2 parried, 4s+3 controlled, 4s+4 deflected.
    std::int32_t event = 0;
    std::int32_t dribblecount = 0;  // dribble kicks still due from the same man
    std::int32_t side = 0;          // side of kicker
    std::int32_t deflect = 0;       // degrees, drawn by the latest first touch
    bool kicking = false;           // kicked or deflected by last, not yet away from him
    std::string zikyo;              // the commentary line

    Tkick();
    // Starts a step on copies of the match's line-ups (kept by reference for a parry's
    // wait) and of the ball.
    void setdata(std::array<Tmteam, 2>& men, const Tball& b);
    // Touch check, its result and one ball step; phases are the match's, changed on a
    // catch and a controlled touch. Returns the ball after the step.
    Tball ballmove(std::array<std::int32_t, 2>& phases);
    // One first touch of kicker: slows the ball, draws deflect; true when under control.
    bool trap();
    void touchcheck();
    // Moves a new toucher into last (last into prev); keeps kicking and dribblecount.
    void touchset();
    // A controlled ball: restart pass, change of possession, or an action.
    void keep();

    // Actions of the man on the ball; each does nothing while the ball moves.
    std::int32_t actselect();  // 0 pass, 1 dribble, 2 cross, 3 shot
    void actrun();
    // Ballistic kick at target: spin factor, spread and elevation in degrees, power.
    void kick(std::int32_t spinfactor, double spread, double elevation, double power);
    // Ground pass when the lead point p is near the kicker, lofted otherwise.
    void passkick(TPoint p);
    // Puts the kicker's side of this step's copy in order, nearest the opponent goal last.
    void sortforward();
    void pass();
    // Whether p is a safe target for a pass or a dribble.
    bool passcheck(TPoint p);
    void longpass();
    void cross();
    void shoot();
    void dribble();
    void clear();

private:
    TPoint goalpoint() const;  // the opponent keeper's home point
    std::array<Tmteam, 2>* match_ = nullptr;
};

// ---- the match ------------------------------------------------------------------------

#include <memory>

#include "model/Uleague.h"
#include "platform/core/TStringList.h"

// One side's substitution: the slot taken over and the bench member who came on.
struct Tchange {
    std::int32_t slot = -1;    // -1 until the side has substituted
    std::int32_t menber = -1;  // member index of the substitute (11 or 12)
    friend bool operator==(const Tchange&, const Tchange&) = default;
};

// The length of a match in engine ticks (90 minutes) and the ticks of one engine step.
constexpr std::int32_t fulltime = 54000;
constexpr std::int32_t tickstep = 4;

// One match between two clubs (indexes into `teams`), stepped `tickstep` ticks at a time
// (`fulltime` ticks are 90 minutes). Ending it (`finish`) applies the bench effects and writes
// both sides' goal lists to data/tmp/goal0 and goal1 for the league to book; a match
// freed without being ended is simply dropped and writes nothing.
class Tgame : public TObject {
public:
    std::array<Tmteam, 2> man;            // side 0 is the first club given
    std::array<std::int32_t, 2> phase{};  // 0 ready, 1 defence, 2 offence
    std::array<std::int32_t, 2> team{};   // club numbers of side 0 and side 1
    Tball ball;
    std::int32_t clock = 0;      // match seconds: tick div 10
    std::int32_t goalcount = 0;  // 70 + scoring side right after a goal
    std::array<Tchange, 2> change;
    Tkick kick;
    std::array<TStringList, 2> goallist;  // one goal line per goal
    std::string scorer;                   // text of the last goal, for the celebration
    std::unique_ptr<TStringList> vtr;     // replay frame lines while recording
    std::array<bool, 2> home{};           // kick-off home bonus, kept for a substitute
    Tballpath path;                       // the keepers' forecast of the free ball

    // Kick-off between clubs[0] (side 0) and clubs[1]; the home bonus follows division 1's
    // current matchday. Throws EGameError unless both clubs exist with eleven members.
    explicit Tgame(const std::array<std::int32_t, 2>& clubs);
    // The same on matchday `day` (18 or more: nobody at home).
    Tgame(const std::array<std::int32_t, 2>& clubs, std::int32_t day);
    ~Tgame() override;
    Tgame(const Tgame&) = delete;
    Tgame& operator=(const Tgame&) = delete;

    // One engine step at tick t.
    void play(std::int32_t t);
    void teammove();
    void resetmove(Tmteam& men);
    void tackle();
    void inpitch(Tmteam& men);

    // Out of play: goal lines, goals, corners, goal kicks and throw-ins.
    void outcheck();
    // keeper: copy of the keeper whose goal line was crossed; s attacks that goal.
    void goalline(const Tman& keeper, std::int32_t s);
    void goalin(std::int32_t s);
    // Arranges both sides for a corner or throw-in taken by side k.
    void setplay(std::int32_t k);

    // Substitutions: the computer's rule, its choice (menber 0: none) and the change itself.
    // A request for a bench member the club lacks, or after the side's one change, is ignored.
    void autochange(std::int32_t side);
    Tchange changeselect(std::int32_t side, bool defensive) const;
    void manchange(std::int32_t side, std::int32_t slot, std::int32_t menber);

    // Appends one replay frame line (or "g" during a goal celebration) to `vtr`.
    void vtrrecord();

    // Ends the match: the replay file (when recording; ticksperframe heads its lines), both
    // goal files, then the bench effects. A failed write throws EGameError and leaves no
    // goal file behind. Runs once; a second call does nothing.
    void finish(std::int32_t ticksperframe = 0);
    bool finished() const { return finished_; }
    // The two parts of finish for a booking that may be put back and done again: the files
    // (the replay file, then both goal files; a failed write leaves no goal file) and the
    // bench effects, which change only the clubs. Neither marks the match finished.
    void savegoals(std::int32_t ticksperframe = 0) const;
    void benchend();

private:
    bool finished_ = false;
    // Each side's positioning, kept for the whole match and restarted every step.
    std::array<Tdf, 2> df_{Tdf(ball, &path), Tdf(ball, &path)};
    std::array<Tatk, 2> atk_{Tatk({}), Tatk({})};
};

// Path of side n's goal file.
std::string goalfile(std::int32_t n);
// A match owned by a division's background runner.
Tgameptr makegame(const std::array<std::int32_t, 2>& clubs);
// Ends the match and frees it, whether the ending succeeds or throws.
void endgame(Tgameptr& game, std::int32_t ticksperframe = 0);
void endgame(std::unique_ptr<Tgame>& game, std::int32_t ticksperframe = 0);
