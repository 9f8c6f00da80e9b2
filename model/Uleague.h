#pragma once
// The two divisions: the season manager over both (Tleaguekanri) and one division's
// season (Tleague).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/TMemoryStream.h"
#include "platform/core/TObject.h"

class Tplayer;
class Tleague;

// ---------------------------------------------------------------------------
// Season manager: which clubs play in which division, the player's division and the
// season number. A division list holds "%.2d" club numbers separated by commas; a new
// manager writes a comma after every number, a season end writes plain comma text.
// ---------------------------------------------------------------------------
// The plain fields of the season manager, apart so that the tests walk every one of them.
struct Tleaguekanrifields {
    std::string div1list;
    std::string div2list;
    std::int32_t mydiv = 2;
    std::int32_t season = 1;
};

class Tleaguekanri : public TObject, public Tleaguekanrifields {
public:
    // Clubs 10..19 in division 1, 0..9 (the player's club among them) in division 2.
    Tleaguekanri();

    // 2 when the club number is an item of division 2's list, else 1 (99 included).
    std::int32_t divofteam(std::int32_t teamno) const;

    // Season operations.
    void seasonstart();
    void seasonend();
    static std::int32_t prize(std::int32_t division, std::int32_t rank);
    static void seasonmotivation(Tplayer& player, std::int32_t division, std::int32_t rank);

    // save records
    // The manager's record; the byte after the lists tells whether both divisions follow.
    // The forms with `divisions` write and read those of a game held apart from the state;
    // the others use `leagues`. A failed read changes neither the manager nor divisions.
    void streamsave(TMemoryStream& stream) const;
    void streamsave(TMemoryStream& stream, const std::array<std::unique_ptr<Tleague>, 2>& divisions) const;
    void streamload(TMemoryStream& stream);
    void streamload(TMemoryStream& stream, std::array<std::unique_ptr<Tleague>, 2>& divisions);

    // previous save layout (defined with the converter)
    // Takes the old management block off data/tmp/load.dat and, when lines follow it,
    // makes both `leagues` and reads their blocks. Throws EGameError on a bad block.
    void oldkanriload();
};
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// One division's season: the standings of its ten slots, the 27 matchdays of five
// fixtures, the current matchday, the scorer and assist rankings and the background
// matches of the current matchday.
// ---------------------------------------------------------------------------
#include <array>

#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

class Tgame;

// Background matches are made and freed by the match engine, which hands over how to free
// them, so the model does not depend on it. A match freed unfinished writes nothing.
struct TgameDeleter {
    void (*release)(Tgame*) = nullptr;
    void operator()(Tgame* g) const {
        if (release) release(g);
    }
};
using Tgameptr = std::unique_ptr<Tgame, TgameDeleter>;

constexpr int leagueslots = 10;
constexpr int leaguedays = 27;
constexpr int dayfixtures = 5;

// Columns of Tleague.table.
enum Ttablecol : int { tcteam, tcwon, tcdrawn, tclost, tcfor, tcagainst, tcdiff, tcpoints, tcrank, tablecols };

using Tfixture = std::array<std::int32_t, 2>;  // (first-listed, second-listed) slot
using Tmatchday = std::array<Tfixture, dayfixtures>;

// The plain fields of a division (all but its background matches), apart so that a
// division copies them in one assignment and the tests walk every one of them.
struct Tleaguefields {
    std::array<std::array<std::int32_t, tablecols>, leagueslots> table{};
    std::array<std::int32_t, 2> score{};  // goals of the match being booked
    std::array<std::string, leagueslots> teamname;
    std::array<Tmatchday, leaguedays> schedule{};
    std::int32_t day = -1;  // -1 before the first matchday, 27 over
    std::int32_t division = 1;
    TStringList goalranklist;
    TStringList asistranklist;
};

class Tleague : public TObject, public Tleaguefields {
public:
    std::array<Tgameptr, dayfixtures> bggame;  // owned; the runner ends them

    // clubs: the club numbers in slot order; names are copied from `teams` now.
    Tleague(const std::array<std::int32_t, leagueslots>& clubs, std::int32_t division);
    ~Tleague() override = default;
    Tleague(const Tleague&) = delete;
    Tleague& operator=(const Tleague&) = delete;

    // Club number of slot 0's opponent on the current day.
    std::int32_t opponent() const;
    // Three identical nine-day cycles; slot 0 is first-listed in fixture 0 every day.
    void makeschedule();
    // Matchday squad effects: starters gain worth, reserves beyond the bench lose motivation.
    void prematch();
    // Books fixture m of the current day from `score` into the table and the form.
    void matchresult(std::int32_t m);
    void resultset(std::int32_t slot, std::int32_t goalsfor, std::int32_t goalsagainst, bool homeflag);
    // Ranks by points, goal difference, goals scored, then the previous rank.
    void rankcalc();
    // Standings in rank order: header row, then per slot name, W, D, L, GF, GA, GD, Pts,
    // rank (three digits when padded) and the slot number.
    void rankgrid(TStringGrid& grid, bool padded) const;
    // The current day's fixtures with the home marks.
    void schedulegrid(TStringGrid& grid) const;

    // Books the two goal files of fixture m: score, goals, assists, rankings, scorer files.
    // Both files are read and checked first; a missing or malformed one throws EGameError
    // and changes nothing.
    void goalload(std::int32_t m);
    // Replaces the player's ranking entry by one with his new season total.
    void rankupdate(std::int32_t club, std::int32_t count, const std::string& name, TStringList& list) const;

    // The fixture m of the current day; throws EGameError outside a running season.
    const Tfixture& fixture(std::int32_t m) const;

    // ---- Other units' operations of the division are declared below this line ----

    // save records
    // The division's record (the division itself is not stored); a failed read changes
    // nothing.
    void streamsave(TMemoryStream& stream) const;
    void streamload(TMemoryStream& stream);

    // season start and end
    // The final order (by rank, equal ranks by slot) as comma text of "%.2d" club numbers;
    // writes it as the rankfile named after the last club, replacing any other rankfile.
    std::string ranksave();
    // Appends slot 0's line (prefix = season "," division) to the history file.
    void historyadd(const std::string& prefix);

    // background matches (defined with the match engine)
    // One engine step at tick t of the current day's fixtures (from fixture 1 unless all):
    // created at 0, stepped before full time, ended and booked at full time.
    void bgmatch(bool all, std::int32_t t);

    // previous save layout (defined with the converter)
    // Takes the next old division block off data/tmp/load.dat, its fixture lines passing
    // through data/tmp/card.txt. Throws EGameError on a bad block.
    void oldleagueload();
    // The nine fixture lines of data/tmp/card.txt into the schedule (each day three times).
    void oldcardload();
};

// Which side is at home on division 1's matchday d: 0 the first-listed (odd days before
// day 18), 1 the second-listed (even days before 18), -1 nobody (day 18 on, friendlies).
std::int32_t homeside(std::int32_t d);
// homeside of division 1's current day (`leagues`[0]); throws EGameError without a season.
std::int32_t homesidetoday();
