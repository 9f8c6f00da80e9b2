#pragma once
// Players and clubs: Tplayer (one footballer) and Tteam (one club with its members,
// youth, injured players, formation, coaches and money).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Bitmap.h"
#include "platform/core/TMemoryStream.h"
#include "platform/core/TObject.h"
#include "platform/core/TStringGrid.h"

// Ability order everywhere: Spe, Str, Ctl, Sho, Dri, Pas, Cro.
constexpr int abilitycount = 7;
using Tabilities = std::array<std::int32_t, abilitycount>;

// Growth factor by the distance to the peak age (d = peakage - age).
std::int32_t agefactor(std::int32_t d);

// One piece of a career string, split into its items (the player sheet reads them).
struct Tcareerentry {
    std::string season, club, trade, games, goals, asists;
};
// Splits a career string at "/" and each piece at "*"; missing items stay empty.
std::vector<Tcareerentry> careerentries(std::string_view career);

// match line-up: the match records live with the match engine.
struct Tman;
using Tmteam = std::array<Tman, 11>;

class TStringList;

// The plain fields of a player, apart from his operations so that the tests walk every one
// of them (a field added here is seen by the record and state tests without a list).
struct Tplayerfields {
    std::string name;
    std::string career;
    Tabilities ability{};
    Tabilities exp{};
    Tabilities growth{};
    Tabilities oldability{};
    std::int32_t worth = 0;
    std::int32_t age = 0;
    std::int32_t games = 0;
    std::int32_t goals = 0;
    std::int32_t asists = 0;
    std::int32_t form = 0;
    std::int32_t formchange = 0;
    std::int32_t injury = 0;
    std::int32_t team = 99;
    std::int32_t peakage = 20;
    std::int32_t leg = -1;
    std::int32_t atktype = 0;
    std::int32_t motivation = 50;
    std::int32_t value = 0;
    bool formbound = false;
};

class Tplayer : public TObject, public Tplayerfields {
public:
    // A generated player. origin: 1 domestic, 2..5 foreign name sets (with their
    // ability bonus), 6 the placeholder "山田" that reads no name file.
    // Throws EGameError naming the name file when it is missing or holds no name.
    Tplayer(std::int32_t level, std::int32_t origin, std::int32_t team);

    void makeplayer(std::int32_t level, std::int32_t origin);
    void makegrowth();

    // Ability i (0..6); throws EGameError for any other index.
    std::int32_t getability(std::int32_t i) const;
    // The seven season-start abilities, each followed by a comma.
    std::string oldabilitytext() const;
    // motivation div 10 + form - 5, clamped to -10..10.
    std::int32_t condition() const;
    // The player row: Name, Age, AT, seven abilities, Leg, Value, Gol, Asi, condition.
    std::string datatext() const;
    // n = 50 resets motivation to 50, otherwise adds n; recomputes the asking value.
    void setmotivation(std::int32_t n);
    // n != 0 adds to worth, n = 0 revalues it from the abilities; then the value.
    void worthchange(std::int32_t n);

    // Development.
    void growup(const Tabilities& teach);
    void train(const Tabilities& teach, std::int32_t f);
    void decline(std::int32_t f);
    void seasonsnap();
    void formupdate();
    void formdown(std::int32_t n);

    // Career pieces. An open piece ends with "*" (statistics not yet written).
    bool careerisopen() const;
    // Appends "/" season "*" club "*" trade "*" (trade: empty or the transfer price).
    void careeropen(std::int32_t season, std::int32_t club, std::string_view trade = {});
    // Appends the youth piece "/" season "*" club "*ﾕｰｽ" (never completed).
    void careeryouth(std::int32_t season, std::int32_t club);
    // Completes an open piece with games "*" goals "*" asists; a closed career is left alone.
    void careerclose();

    // save records
    // The player record; the reader checks every value and changes nothing on failure.
    void streamsave(TMemoryStream& stream) const;
    void streamload(TMemoryStream& stream);

    // match line-up (defined with the match engine)
    // Writes the player's match values into man (position and home point untouched) and
    // counts the appearance.
    void tomatch(Tman& man, bool home);

    // previous save layout (defined with the converter)
    // One player line of the old layout (34 comma items) over the player; his injury and
    // club stay as they are. Throws EGameError, changing nothing, on a bad line.
    void oldplayerload(const std::string& line);
};

using Tplayerlist = std::vector<std::unique_ptr<Tplayer>>;

// One row of the automatic line-up's working table: column 0 the slot (999999 while the
// member is unplaced), 1 AT, 2..8 the condition-adjusted abilities, 9 Spe+Str+Pas,
// 10 Spe+Str+Ctl+Sho+Dri, 11 Spe+Ctl, 12 Dri+Cro, 13 condition, 14 member index.
struct Tpickrow {
    std::array<std::int32_t, 15> col{};
};

// The columns of a club's member table (Tteam::menbergrid) before any is dropped.
enum Tmenbercol : int {
    mbobject = 0,  // the player as the row's object; the text is empty
    mbname = 1,
    mbage = 2,
    mbat = 3,     // position type
    mbspeed = 4,  // 4..10 the abilities
    mbleg = 11,
    mbvalue = 12,
    mbgoals = 13,
    mbasists = 14,
    mbcondition = 15,
    mbindex = 16,  // "%.3d" line-up index
    menbercols = 17
};
// Where column c stands in a member table without the columns of drop.
constexpr int menbercolumn(Tmenbercol c, std::span<const int> drop) {
    int at = c;
    for (int d : drop)
        if (d < c) --at;
    return at;
}

// The columns of a club's youth table (Tteam::youthgrid).
enum Tyouthcol : int {
    ycname = 0,
    ycage = 1,
    ycat = 2,     // position type
    ycspeed = 3,  // 3..9 the abilities
    ycleg = 10,
    ycindex = 11,  // "%.3d" index in the youth list
    ycsum = 12     // ability sum
};

// The columns of a club's injury table (Tteam::injurygrid): the member table without its
// object column, the value column showing the state. The week's injury table
// (injuryweek) is the member table itself, its value column showing the state.
enum Tinjurycol : int {
    icname = 0,
    icage = 1,
    icat = 2,     // position type
    icspeed = 3,  // 3..9 the abilities
    icleg = 10,
    icstate = 11,  // "怪我", "あと%d節" or "復帰"
    icgoals = 12,
    icasists = 13,
    iccondition = 14,
    injurycols = 16
};
static_assert(icstate == menbercolumn(mbvalue, std::array<int, 1>{mbobject}));

// The columns of a club's coach table (Tteam::coachgrid): rows 1..3 the coaches
// ("コーチ1".."コーチ3"), row coachteachrow the club's teaching ("指導力").
enum Tcoachcol : int {
    cclabel = 0,
    ccspeed = 1,  // 1..7 the abilities
    coachcols = 8
};
inline constexpr int coachteachrow = 4;

// The plain fields of a club (all but its player lists and its scratch tables), apart so
// that a club copies them in one assignment and the tests walk every one of them.
struct Tteamfields {
    std::string name;
    std::array<TPoint, 11> pos{};
    Bitmap emblem{12, 12, RGBColor(255, 255, 255)};
    std::int32_t money = 0;
    std::int32_t teamno = 0;
    std::int32_t doctor = 5;
    Tabilities teach{};
    std::array<Tabilities, 3> coach{};
};

class Tteam : public TObject, public Tteamfields {
public:
    Tplayerlist menber;  // line-up order: 0 keeper, 1..10 starters, 11..12 bench
    Tplayerlist youth;
    Tplayerlist injured;
    std::unique_ptr<TStringGrid> work;  // scratch table for working lists (not club state)
    std::vector<Tpickrow> picktable;    // working table of automenber, empty between calls

    // A new club of 18 generated players.
    Tteam(std::int32_t level, std::int32_t origin, std::int32_t teamno);
    // A club without players (coaches 10, doctor 5), to be filled by a record load.
    explicit Tteam(std::int32_t teamno);
    ~Tteam() override;
    Tteam(const Tteam&) = delete;
    Tteam& operator=(const Tteam&) = delete;

    // Member i; throws EGameError outside 0..lastmenber().
    Tplayer* getmenber(std::int32_t i) const;
    std::int32_t lastmenber() const;
    // Takes member i out (team := 99); the last member moves into the gap. Throws
    // EGameError for a bad index.
    std::unique_ptr<Tplayer> delmenber(std::int32_t i);
    // Appends p (team := teamno); from the fifth player of a type on, the others of that
    // type lose 10 motivation.
    void addmenber(std::unique_ptr<Tplayer> p);

    // Member tables.
    void menbergrid(TStringGrid& grid, const std::vector<int>& drop);
    // Takes the member order from the row objects of rows 1..count; throws EGameError and
    // changes nothing unless they are exactly a reordering of the members.
    void gridtomenber(const TStringGrid& grid);
    void posconvert(TPoint& point, std::int32_t index, bool toscreen);

    // Line-up and formation.
    void automenber();
    void autoselect(std::int32_t key, std::int32_t slot, bool grouped, bool ascending);
    void formationkey(std::int32_t position, std::string& text) const;
    // Loads the points of the current line-up's key from data/formation.txt; on any
    // error nothing is changed.
    void formationload();
    void formationload(const std::string& path);
    // The same from the lines of a formation table already read (`path` names it).
    void formationload(const TStringList& lines, const std::string& path);

    // Coaches, training and youth.
    void teachcalc();
    void coachgrid(TStringGrid& grid) const;
    void growall();
    void coachdown();
    void tocoach(std::int32_t i, std::int32_t c);
    std::int32_t coachcheck(std::int32_t i);
    void autocoach();
    void makeyouth();
    void youthgrid(TStringGrid& grid) const;
    void youthup(std::int32_t i);
    void autoyouthup();
    void youthhistory();
    void youthage();

    // ---- Other units' operations of the club are declared below this line ----

    // save records
    // The club record; the reader checks every value and changes nothing on failure.
    void streamsave(TMemoryStream& stream) const;
    void streamload(TMemoryStream& stream);

    // match line-up (defined with the match engine): fills the eleven slots of one side
    // from the first eleven members and the formation.
    void matchset(Tmteam& men, bool home);

    // squad renewal and injuries
    // The yearly renewal when the transfer window opens: retirements (freed), releases and
    // over-age youth players to the free-agent pool, two new youth players, the refill to
    // eleven. The club's lines are appended to the trade file before anything changes, so
    // a file that cannot be written leaves the club as it was.
    void teamrenew(Tplayerlist& freeplayer);
    // One matchday's new injuries and the refill to eleven; club 0 also fills grid with
    // its member list, marking the new injuries.
    void injurycheck(TStringGrid& grid);
    // One matchday of recovery, or everyone healed when all; the players back in the
    // member list (the last ones of it) are counted.
    std::int32_t injuryheal(bool all);
    // The injured players with their matchdays left; hides the grid when there are none.
    void injurygrid(TStringGrid& grid) const;

    // previous save layout (defined with the converter)
    // Takes the next old club block off the converter's scratch file (data/tmp/load.dat)
    // into the club (not its emblem). Throws EGameError, changing nothing, on a bad block.
    void oldteamload();
};

// squad renewal and injuries
// Renews clubs 0..19 in order, after checking that the trade file takes lines.
void teamrenewall(Tplayerlist& freeplayer);
