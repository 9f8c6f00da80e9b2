// The year's squad changes (renewal when the transfer window opens, weekly injuries) and
// the season start and end of the season manager.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

namespace {

const std::string tradefile = "data/tmp/trade.txt";
const std::string historyfile = "data/tmp/history.txt";

std::int32_t abilitytotal(const Tplayer& p) {
    std::int32_t s = 0;
    for (std::int32_t a : p.ability) s = AddInt(s, a);
    return s;
}

std::int32_t seasonnow() {
    if (!leaguekanri) throw EProgramError("no season is set up");
    return leaguekanri->season;
}

Tteam& clubno(std::int32_t club) {
    if (club < 0 || club >= teamcount || !teams[club]) throw EGameError(Format("club %d does not exist", club));
    return *teams[club];
}

// Appends lines to the trade file: read, add, write back whole. Throws naming the file
// when it is missing, unreadable or cannot be written; the file is then as it was.
void tradeappend(const std::vector<std::string>& lines) {
    TStringList list;
    list.LoadFromFile(tradefile);
    for (const std::string& l : lines) list.Add(l);
    list.SaveToFile(tradefile);
}

// Takes player i out of a club list; the last player of the list moves into the gap.
std::unique_ptr<Tplayer> takeout(Tplayerlist& list, std::int32_t i) {
    std::unique_ptr<Tplayer> p = std::move(list[i]);
    if (i != static_cast<std::int32_t>(list.size()) - 1) list[i] = std::move(list.back());
    list.pop_back();
    return p;
}

// Promotes the youth player with the best ability sum (ties: earlier in the youth list).
Tplayer* promotebest(Tteam& club) {
    TStringGrid grid;
    club.youthgrid(grid);
    colsort(grid, ycsum, false);
    club.youthup(StrToInt(grid.Cells(ycindex, 1)));
    return club.menber.back().get();
}

}  // namespace

// ---------------------------------------------------------------------------
// Squad renewal and injuries
// ---------------------------------------------------------------------------

void Tteam::teamrenew(Tplayerlist& freeplayer) {
    std::int32_t teachsum = 0;
    for (std::int32_t t : teach) teachsum = AddInt(teachsum, t);
    const std::int32_t threshold = std::max(teachsum / 2, 100);

    // Decide every member first (nothing here draws or changes a player) and write the
    // club's lines, so a trade file that cannot be written leaves the club untouched.
    // Walking down from the last index, each removal moves an already handled member
    // into the gap: the member at index j is always the original member j.
    enum Tfate { stays, retires, released };
    std::vector<Tfate> fate(menber.size(), stays);
    std::vector<std::string> lines;
    const std::string club = IntToStr(teamno);
    for (std::int32_t j = lastmenber(); j >= 0; --j) {
        const Tplayer& p = *menber[j];
        if (p.age - p.peakage > 4 && abilitytotal(p) < threshold) {
            fate[j] = retires;
            lines.push_back(name + "," + p.name + ",0,－>,引退," + club);
        } else if (p.value == 0) {
            fate[j] = released;
            lines.push_back(name + "," + p.name + ",0,→,退団," + club);
        }
    }
    tradeappend(lines);

    for (std::int32_t j = lastmenber(); j >= 0; --j) {
        switch (fate[j]) {
            case retires:
                delmenber(j);  // leaves the game
                break;
            case released: freeplayer.push_back(delmenber(j)); break;
            case stays: menber[j]->worthchange(0); break;
        }
    }

    for (std::int32_t j = static_cast<std::int32_t>(youth.size()) - 1; j >= 0; --j) {
        if (youth[j]->age < 21) continue;
        std::unique_ptr<Tplayer> p = takeout(youth, j);
        p->setmotivation(-100);
        p->team = 99;  // a free agent belongs to no club
        freeplayer.push_back(std::move(p));
    }

    makeyouth();
    makeyouth();
    while (menber.size() < 11) {
        promotebest(*this);
        if (youth.empty()) makeyouth();
    }
}

void Tteam::injurycheck(TStringGrid& grid) {
    if (teamno == 0) {
        menbergrid(grid, {});
        grid.SetFixedCols(1);
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c : {mbobject, mbvalue}) {
                grid.Cells(c, r).clear();
                grid.Objects(c, r) = nullptr;
            }
        for (int r = 1; r <= std::min(11, grid.RowCount() - 1); ++r) grid.Cells(0, r) = Format("%.2d", r);
    }

    const std::int32_t care = MulInt(20, MulInt(doctor, doctor));
    for (std::int32_t i = lastmenber(); i >= 0; --i) {
        const Tplayer& p = *menber[i];
        std::int32_t range = AddInt(MulInt(2, SubInt(p.ability[1], p.ability[0])), care);
        range = AddInt(range, 200 + 100 * (std::min(i, 11) / 10));
        const std::int32_t r = Random(std::max(range, 0));
        if (r > 10) continue;
        if (teamno == 0) grid.Cells(mbvalue, i + 1) = "怪我";
        std::unique_ptr<Tplayer> hurt = delmenber(i);
        hurt->injury = r / 2 + 2;
        hurt->team = teamno;  // still the club's player, in its injured list
        injured.push_back(std::move(hurt));
    }

    while (menber.size() < 11) {
        if (youth.empty()) makeyouth();
        promotebest(*this)->careeropen(seasonnow(), teamno);
    }
}

std::int32_t Tteam::injuryheal(bool all) {
    std::int32_t back = 0;
    for (std::int32_t i = static_cast<std::int32_t>(injured.size()) - 1; i >= 0; --i) {
        Tplayer& p = *injured[i];
        if (all) {
            p.injury = 0;
        } else {
            p.injury -= 1;
            p.formchange = -2;
            p.formupdate();
        }
        if (p.injury > 0) continue;
        p.injury = 0;
        addmenber(takeout(injured, i));
        ++back;
    }
    return back;
}

void Tteam::injurygrid(TStringGrid& grid) const {
    grid.SetColCount(injurycols);
    grid.SetRowCount(static_cast<int>(injured.size()) + 1);
    if (injured.empty()) {
        grid.SetVisible(false);
        return;
    }
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.Cells(icstate, 0) = "怪我";
    for (int i = 0; i < static_cast<int>(injured.size()); ++i) {
        const Tplayer& p = *injured[i];
        grid.SetRowCommaText(i + 1, p.datatext());
        grid.Cells(icstate, i + 1) = "あと" + IntToStr(p.injury) + "節";
    }
}

void teamrenewall(Tplayerlist& freeplayer) {
    for (int c = 0; c < teamcount; ++c) clubno(c);
    // The file must take lines before any club is renewed: a failure half way would
    // otherwise renew the first clubs twice when the window is opened again.
    tradeappend({});
    for (int c = 0; c < teamcount; ++c) teams[c]->teamrenew(freeplayer);
}

// ---------------------------------------------------------------------------
// Season start and end
// ---------------------------------------------------------------------------

namespace {

// The first ten club numbers of a division list (either form).
std::array<std::int32_t, leagueslots> divisionclubs(const std::string& list, int k) {
    const std::vector<std::string> items = SplitCommaText(list);
    if (items.size() < leagueslots)
        throw EGameError(Format("%d部のクラブ一覧「%s」が10クラブに足りません", k, list.c_str()));
    std::array<std::int32_t, leagueslots> clubs{};
    for (int s = 0; s < leagueslots; ++s) {
        const std::optional<std::int32_t> n = TryStrToInt(items[s]);
        if (!n || *n < 0 || *n >= teamcount || !teams[*n])
            throw EGameError(Format("%d部のクラブ一覧の「%s」はクラブではありません", k, items[s].c_str()));
        clubs[s] = *n;
    }
    return clubs;
}

// The final order of a division: slots by rank, equal ranks by slot, so every club
// appears exactly once whatever the rank column holds.
std::vector<std::string> finalorder(const Tleague& league) {
    std::array<int, leagueslots> slots{};
    std::iota(slots.begin(), slots.end(), 0);
    std::stable_sort(slots.begin(), slots.end(),
                     [&](int a, int b) { return league.table[a][tcrank] < league.table[b][tcrank]; });
    std::vector<std::string> order;
    for (int s : slots) order.push_back(Format("%.2d", league.table[s][tcteam]));
    return order;
}

std::string rankpath(const std::vector<std::string>& order) { return "data/tmp/" + order.back() + ".rank"; }

// Deletes every rankfile of the working folder.
void deleterankfiles() {
    for (const TSearchRec& f : FindFiles("data/tmp/*.rank"))
        if (!DeleteFile("data/tmp/" + f.Name) && FileExists("data/tmp/" + f.Name))
            throw EGameError("data/tmp/" + f.Name + " を削除できません");
}

void writerankfile(const std::vector<std::string>& order) {
    deleterankfiles();
    TStringList(order).SaveToFile(rankpath(order));
}

std::string historyline(const Tleague& league, const std::string& prefix) {
    const auto& row = league.table[0];
    std::string line = prefix + "," + IntToStr(AddInt(row[tcrank], 1));
    for (int c : {tcwon, tcdrawn, tclost, tcfor, tcagainst, tcdiff, tcpoints}) line += "," + IntToStr(row[c]);
    return line;
}

void checkdivision(std::int32_t division) {
    if (division != 1 && division != 2) throw EGameError(Format("division %d does not exist", division));
}

}  // namespace

std::string Tleague::ranksave() {
    const std::vector<std::string> order = finalorder(*this);
    writerankfile(order);
    return JoinCommaText(order);
}

void Tleague::historyadd(const std::string& prefix) {
    TStringList list;
    list.LoadFromFile(historyfile);
    list.Add(historyline(*this, prefix));
    list.SaveToFile(historyfile);
}

void Tleaguekanri::seasonstart() {
    // Both lists are read and checked before anything changes.
    const auto d1 = divisionclubs(div1list, 1);
    const auto d2 = divisionclubs(div2list, 2);
    for (int c = 0; c < teamcount; ++c) clubno(c);

    for (int c = 0; c < teamcount; ++c) {
        Tteam& club = *teams[c];
        for (auto& p : club.menber) {
            p->games = p->goals = p->asists = 0;
            p->seasonsnap();
            if (!p->careerisopen()) p->careeropen(season, club.teamno);
        }
        club.youthhistory();
    }
    auto l1 = std::make_unique<Tleague>(d1, 1);
    auto l2 = std::make_unique<Tleague>(d2, 2);
    l1->makeschedule();
    l2->makeschedule();
    leagues[0] = std::move(l1);
    leagues[1] = std::move(l2);
}

void Tleaguekanri::seasonend() {
    if (!leagues[0] || !leagues[1]) throw EProgramError("no season is running");
    if (mydiv != 1 && mydiv != 2) throw EGameError(Format("the player's division %d does not exist", mydiv));
    std::array<std::vector<std::string>, 2> order;
    for (int k = 0; k < 2; ++k) {
        order[k] = finalorder(*leagues[k]);
        for (const std::string& item : order[k]) clubno(StrToInt(item));
    }

    // File work first: if the history file cannot be read, or a file cannot be written,
    // the season has not ended and nothing has changed. The history file is written last,
    // so a failure never leaves its line behind for a second try; a rankfile left by a
    // failure is deleted by the next one.
    TStringList history;
    history.LoadFromFile(historyfile);
    history.Add(historyline(*leagues[mydiv - 1], IntToStr(season) + "," + IntToStr(mydiv)));
    writerankfile(order[0]);
    writerankfile(order[1]);  // leaves only division 2's
    history.SaveToFile(historyfile);

    for (int k = 1; k <= 2; ++k) {
        leagues[k - 1].reset();
        for (int i = 0; i < leagueslots; ++i) {
            Tteam& club = clubno(StrToInt(order[k - 1][i]));
            club.injuryheal(true);
            club.coachdown();
            club.money = AddInt(club.money, prize(k, i));
            club.youthage();
            for (auto& p : club.menber) {
                p->age = AddInt(p->age, 1);
                p->formdown(0);
                seasonmotivation(*p, k, i);
                p->careerclose();
            }
            if (club.teamno != 0) club.autocoach();
        }
    }

    std::vector<std::string>& d1 = order[0];
    std::vector<std::string>& d2 = order[1];
    for (int twice = 0; twice < 2; ++twice) {
        d2.push_back(d1[8]);
        d1.erase(d1.begin() + 8);
        d1.push_back(d2[0]);
        d2.erase(d2.begin());
    }
    for (int k = 1; k <= 2; ++k) {
        std::vector<std::string>& list = order[k - 1];
        std::sort(list.begin(), list.end());
        if (list.front() == "00") mydiv = k;
        (k == 1 ? div1list : div2list) = JoinCommaText(list);
    }
    season = AddInt(season, 1);
}

std::int32_t Tleaguekanri::prize(std::int32_t division, std::int32_t rank) {
    checkdivision(division);
    static constexpr std::array<std::int32_t, 3> first{0, 1000, 900};
    static constexpr std::array<std::int32_t, 3> second{700, 600, 300};
    if (division == 1) {
        if (rank >= 0 && rank <= 2) return first[rank];
        return rank == 9 ? 200 : 400;
    }
    if (rank >= 0 && rank <= 2) return second[rank];
    return rank == 9 ? 100 : 200;
}

void Tleaguekanri::seasonmotivation(Tplayer& player, std::int32_t division, std::int32_t rank) {
    checkdivision(division);
    if (rank < 0 || rank >= leagueslots) throw EGameError(Format("rank %d does not exist", rank));
    std::int32_t change = 0;
    if (division == 1) {
        if (rank == 0)
            change = -3 * (Random(11) + 2);
        else if (rank <= 2)
            change = 3 * (Random(11) - 2);
        else if (rank <= 5)
            change = 3 * (Random(5) - 1);
        else if (rank <= 7)
            change = 3 * Random(4);
        else
            change = -3 * Random(13);
    } else {
        if (rank <= 1)
            change = 3 * (Random(11) - 2);
        else if (rank <= 3)
            change = 3 * (Random(5) - 1);
        else if (rank <= 5)
            change = 3 * (Random(3) - 1);
        else if (rank <= 7)
            change = -3 * (Random(5) + 1);
        else
            change = -3 * (Random(11) + 2);
    }
    player.setmotivation(change);
    if (player.games <= 5) {
        const std::int32_t distance = std::min(std::abs(SubInt(player.peakage, player.age)), 3);
        player.setmotivation(MulInt(4 - distance, SubInt(player.games, 6)) - 10);
    }
}
