#pragma once
// The transfer market of one pre-season window: the free-agent pool, the weekly market
// table, the computer clubs' needs and offers, the player's recommendations, the sellers'
// decisions, the three priority rounds and the moves. It works on the global `teams`.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/TObject.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

// The supplied header line and the working file of the window's moves.
inline constexpr const char* tradeheader = "data/trade.txt";
inline constexpr const char* tradefilename = "data/tmp/trade.txt";
inline constexpr const char* freeagentname = "無所属";
inline constexpr std::int32_t freeagentclub = 99;
inline constexpr const char* nomovesmessage = "移籍はありませんでした";

// Columns of a market row (the week's market table and every table copied from it).
enum Tmarketcol : int {
    mcteam = 0,  // club name, or "無所属"
    mcname = 1,  // 1..15 the player row
    mcage = 2,
    mcat = 3,
    mcleg = 11,
    mcvalue = 12,
    mccondition = 15,
    mcclub = 16,   // "%.2d", "99" for a free agent
    mcindex = 17,  // "%.3d" line-up or pool index
    marketcols = 18
};

// Columns of the week's offer table (Ttrade::offerlistmake): one row per offer, the
// player's cells only on the first of his rows.
enum Toffercol : int {
    ocowner = 0,  // the player's club name
    ocname = 1,
    ocprice = 2,   // the value; "*" and twice the value once the price is raised
    ocorder = 3,   // "←k", the bidder's priority
    ocbidder = 4,  // the bidding club's name
    occlub = 5,    // "%.2d" the player's club
    ocindex = 6,   // "%.3d" his line-up or pool index
    ocpriority = 7,
    ocbidderno = 8,  // "%.2d"
    offercols = 9
};

// One need of a computer club: the type 0..6 (which search) and the score to reach.
struct Tneed {
    std::int32_t type = 0;
    std::int32_t threshold = 0;
    bool operator==(const Tneed&) const = default;
};
using Tneeds = std::array<Tneed, 3>;

// A player key "tt,ppp" taken apart; throws EGameError for any other text.
struct Tofferkey {
    std::int32_t club = 0;
    std::int32_t index = 0;
};
Tofferkey parseofferkey(const std::string& key);
std::string offerkey(std::int32_t club, std::int32_t index);

// The plain fields of the market (all but its tables, its pool and its screen hooks), apart
// so that the transfer window's snapshot copies them in one assignment and the tests walk
// every one of them: a field added here is kept, put back and compared without a list.
struct Ttradefields {
    std::int32_t nowteam = 0;
    std::int32_t week = 1;
    std::int32_t bestpoint = 0;
    std::int32_t bestmoney = 0;
    std::array<TStringList, teamcount> offerlist;  // each club's keys in priority order
    std::string bestplayer;
};

class Ttrade : public TObject, public Ttradefields {
public:
    // Every market gets a number of its own, so a sheet can tell the market it was opened
    // on from a later one.
    const std::uint64_t serial;
    // The tables and the pool are owned, so the snapshot keeps copies of them beside the fields.
    std::unique_ptr<TStringList> offerall;         // the week's offer table (offerlistmake..movemake)
    std::unique_ptr<TStringList> movelist;         // the week's moves (movemake..moveexec)
    std::unique_ptr<TStringGrid> buylist;  // candidates, only inside offermake / recommend
    std::unique_ptr<TStringGrid> tlist;    // the week's market (tlistmake..offerlistmake)
    Tplayerlist freeplayer;                // the free-agent pool, index = pool index

    // Screen hooks. answersheet(index, entry) opens the answer sheet for the player's own
    // member `index` targeted by offer entry `entry`; the sheet refuses through refuse().
    // Left unset, such an offer stands. showmessage shows a message box.
    std::function<void(std::int32_t index, std::int32_t entry)> answersheet;
    std::function<void(const std::string& text)> showmessage;

    // 32 free agents; copies the supplied header over the trade file. Throws EGameError
    // when the header cannot be copied, so no window runs on a missing or stale file.
    Ttrade();
    ~Ttrade() override;
    Ttrade(const Ttrade&) = delete;
    Ttrade& operator=(const Ttrade&) = delete;

    // ---- market table and needs ----
    void tlistmake();
    void tlistcopy(TStringGrid& grid) const;
    Tneeds weakpoint() const;
    void bestcheck(std::int32_t score, std::int32_t row);
    void search(std::int32_t type);
    void searchgk() { search(0); }
    void searchpower() { search(1); }
    void searchshoot() { search(2); }
    void searchspeed() { search(3); }
    void searchside() { search(4); }
    void searchback() { search(5); }
    void searchall() { search(6); }
    void offermake();
    void recommend(TStringGrid& grid);

    // ---- offers and moves ----
    void offerlistmake(TStringGrid& grid);
    void offerjudge();
    void refusecheck(std::int32_t m, std::int32_t i);
    // A refusal of entry i of this week's offer table. Outside the offer table's life it
    // does nothing; the second form also does nothing unless `forweek` is the current week
    // (a sheet opened in an earlier week).
    void refuse(std::int32_t i);
    void refuse(std::int32_t i, std::int32_t forweek);
    bool pricechange(const std::string& key, const std::string& price) const;
    void moveround(std::int32_t r);
    // Checks the trade file first: a missing or unwritable file throws before any money moves.
    void movemake();
    void moveview(TStringGrid& grid);
    void moveexec();

    // ---- the player's own offers (offerlist[0]: at most three keys, no player twice) ----
    // Appends the key at the lowest priority, first dropping the priority-3 key of a full
    // list; a key already listed keeps its place (false).
    bool offeradd(const std::string& key);
    // Removes the key; false when it is not listed.
    bool offerdel(const std::string& key);
    // The offers at places a and b (0-based) change priorities; throws EGameError outside the list.
    void offerswap(std::int32_t a, std::int32_t b);

    // ---- free-agent pool ----
    Tplayer* freeget(std::int32_t i) const;
    void freeadd(std::unique_ptr<Tplayer> p);

    // The player a key names: the pool player for club 99, else the club's member.
    Tplayer* keyplayer(const Tofferkey& key) const;
};

// Reads the trade file and writes it back unchanged: throws EGameError when it is missing,
// not valid text, or cannot be replaced.
void tradefilecheck(const std::string& path = tradefilename);
