/*
 * Season logic for the two divisions. The manager keeps each division's clubs as comma text of
 * two-digit numbers, and divofteam reads only division 2's list. A Tleague maps ten slots to clubs
 * through table[s][tcteam] and makeschedule fills its 27 matchdays. For a day's fixture, goalload
 * sets score from the goal files and matchresult books that score for both sides through
 * resultset. Every day-based call goes through fixture, and the home side in either division comes
 * from division 1's day.
 */
#include "model/Uleague.h"

#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"

// ---------------------------------------------------------------------------
// Tleaguekanri
// ---------------------------------------------------------------------------
Tleaguekanri::Tleaguekanri() {
    mydiv = 2;
    div1list.clear();
    div2list.clear();
    // Example: div1list becomes 10,11,...,19, and div2list becomes 00,...,09, each with a trailing
    // comma.
    for (int j = 0; j <= 9; ++j) {
        div1list += Format("%.2d", j + 10) + ",";
        div2list += Format("%.2d", j) + ",";
    }
    season = 1;
}

std::int32_t Tleaguekanri::divofteam(std::int32_t teamno) const {
    // Club 5 is looked up as 05. Any number absent from division 2's list counts as division 1.
    const std::string key = Format("%.2d", teamno);
    for (const std::string& item : SplitCommaText(div2list))
        if (item == key) return 2;
    return 1;
}
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Tleague
// ---------------------------------------------------------------------------
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "model/Ufunction.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace {

void checkslot(std::int32_t slot) {
    if (slot < 0 || slot >= leagueslots) throw EGameError(Format("league slot %d does not exist", slot));
}

// One line of a goal file, checked: minute, scorer (99 = own goal), assister or -1.
struct Tgoalline {
    std::string minute;
    std::int32_t scorer = 99;
    std::int32_t assister = -1;
};

std::string goalpath(int side) { return "data/tmp/goal" + IntToStr(side); }

std::int32_t twodigits(const std::string& line, std::size_t at) { return (line[at] - '0') * 10 + (line[at + 1] - '0'); }

Tgoalline parsegoalline(const std::string& line, const Tteam& club, const std::string& path, int lineno) {
    auto bad = [&](const char* why) {
        return EGameError(Format("%s の%d行目「%s」が正しくありません（%s）", path.c_str(), lineno, line.c_str(), why));
    };
    // Any failure throws EGameError naming the file, the line number and the line's text.
    if (line.size() != 4 && line.size() != 6) throw bad("得点の行は4桁か6桁です");
    for (char ch : line)
        if (ch < '0' || ch > '9') throw bad("得点の行は数字だけです");
    Tgoalline g;
    g.minute = line.substr(0, 2);
    g.scorer = twodigits(line, 2);
    // The scorer must be 99 or a member index up to lastmenber; the assister has no 99 exception.
    if (g.scorer != 99 && g.scorer > club.lastmenber()) throw bad("得点者がクラブのメンバーではありません");
    if (line.size() == 6) {
        g.assister = twodigits(line, 4);
        if (g.assister > club.lastmenber()) throw bad("アシストした選手がクラブのメンバーではありません");
    }
    return g;
}

}  // namespace

std::int32_t homeside(std::int32_t d) {
    // Example: day 1 gives 0, day 2 and day 0 give 1, and day 18 or later gives -1.
    if (d >= 18) return -1;
    return d % 2 != 0 ? 0 : 1;
}

std::int32_t homesidetoday() {
    if (!leagues[0]) throw EProgramError("no season is running");
    return homeside(leagues[0]->day);
}

Tleague::Tleague(const std::array<std::int32_t, leagueslots>& clubs, std::int32_t division) {
    this->division = division;
    for (int s = 0; s < leagueslots; ++s) {
        table[s][tcteam] = clubs[s];
        teamname[s] = clubof(clubs[s]).name;
    }
}

const Tfixture& Tleague::fixture(std::int32_t m) const {
    // Uses the current day, so it throws at day -1 and at day 27.
    if (day < 0 || day >= leaguedays) throw EGameError(Format("matchday %d is not being played", day));
    if (m < 0 || m >= dayfixtures) throw EGameError(Format("fixture %d does not exist", m));
    return schedule[day][m];
}

std::int32_t Tleague::opponent() const {
    // Fixture 0's second slot is slot 0's opponent because makeschedule pins slot 0 there as
    // first-listed.
    const std::int32_t slot = fixture(0)[1];
    checkslot(slot);
    return table[slot][tcteam];
}

void Tleague::makeschedule() {
    // Circle method: slot 0 stays put, slots 1..9 turn one place per round.
    std::array<std::int32_t, leagueslots> a{};
    // a[0] stays 0, while a[1..9] get a random order of slots 1..9 drawn from rest without
    // replacement.
    std::string rest = "123456789";
    for (int k = 1; k <= 9; ++k) {
        const int p = Random(static_cast<int>(rest.size()));
        a[k] = rest[p] - '0';
        rest.erase(p, 1);
    }
    std::string rounds = "012345678";
    // Each of the nine pairings goes to a randomly drawn round r in 0..8 and also to r+9 and r+18.
    // Since r and r+9 differ in parity, the other side is home in the second cycle. Example: r = 3
    // puts the first-listed side at home on day 3 and the second-listed on day 12.
    for (int n = 0; n < 9; ++n) {
        const int p = Random(static_cast<int>(rounds.size()));
        const int r = rounds[p] - '0';
        for (int m = 0; m < dayfixtures; ++m) {
            const Tfixture f{a[m], a[9 - m]};
            schedule[r][m] = f;
            schedule[r + 9][m] = f;
            schedule[r + 18][m] = f;
        }
        rounds.erase(p, 1);
        // Rotates a[1..9] right by one, a[9] moving to a[1], while a[m] keeps facing a[9-m].
        std::rotate(a.begin() + 1, a.begin() + 9, a.end());
    }
}

void Tleague::prematch() {
    for (int s = 0; s < leagueslots; ++s) {
        Tteam& club = clubof(table[s][tcteam]);
        const std::int32_t last = club.lastmenber();
        // Starters (members 0..10) gain worth 2 in division 1 and 1 in division 2.
        for (int i = 0; i <= std::min(10, last); ++i) club.getmenber(i)->worthchange(3 - division);
        for (int k = 13; k <= last; ++k) {
            Tplayer* p = club.getmenber(k);
            // e is 4 when age equals peak age and falls to 1 at three or more years away. The
            // change is -(3r/2) in integer arithmetic for r = Random(e + 1), so r = 3 gives -4 and
            // r = 4 gives -6.
            const int e = 4 - std::min(std::abs(p->peakage - p->age), 3);
            const int r = Random(e + 1);
            p->setmotivation(-(3 * r / 2));
        }
    }
}

void Tleague::matchresult(std::int32_t m) {
    const Tfixture& f = fixture(m);
    // home 0 books the first-listed side as home and the second as away; home 1 does the reverse.
    const std::int32_t home = homesidetoday();
    // From day 18 on nobody is away: both flags stay true.
    resultset(f[0], score[0], score[1], home != 1);
    resultset(f[1], score[1], score[0], home != 0);
}

void Tleague::resultset(std::int32_t slot, std::int32_t goalsfor, std::int32_t goalsagainst, bool homeflag) {
    checkslot(slot);
    auto& row = table[slot];
    row[tcfor] = AddInt(row[tcfor], goalsfor);
    row[tcagainst] = AddInt(row[tcagainst], goalsagainst);
    row[tcdiff] = SubInt(row[tcfor], row[tcagainst]);

    Tteam& club = clubof(row[tcteam]);
    const std::int32_t last = club.lastmenber();
    const std::int32_t margin = SubInt(goalsfor, goalsagainst);
    for (int i = 0; i <= std::min(10, last); ++i) {
        Tplayer* p = club.getmenber(i);
        // Base change: +1 for a win, 0 for a draw, -2 for a one-goal loss and -3 for a wider one.
        // Example: an away 0-0 gives a player with X at most 160 a change of +2 and any other
        // player 0.
        std::int32_t ch = margin > 0 ? 1 : margin == 0 ? 0 : margin == -1 ? -2 : -3;
        TPoint corner;
        club.posconvert(corner, i, true);
        // Defenders are judged by goals against, everybody else by goals scored.
        if (corner.X <= 160 && goalsagainst == 0)
            ch += 1;
        else if (corner.X > 160 && goalsfor == 0)
            ch -= 1;
        if (!homeflag) ch += 1;
        p->formchange = ch;
        p->formupdate();
    }
    // Bench members 11 and 12 get formupdate only when something left their formchange nonzero,
    // such as a goal or assist booked by goalload.
    for (int i = 11; i <= std::min(12, last); ++i) {
        Tplayer* p = club.getmenber(i);
        if (p->formchange != 0) p->formupdate();
    }
    for (int i = 13; i <= last; ++i) club.getmenber(i)->formdown(1);

    // Three points for a win, one for a draw, none for a loss.
    if (margin == 0) {
        row[tcdrawn] = AddInt(row[tcdrawn], 1);
        row[tcpoints] = AddInt(row[tcpoints], 1);
    } else if (margin > 0) {
        row[tcwon] = AddInt(row[tcwon], 1);
        row[tcpoints] = AddInt(row[tcpoints], 3);
    } else {
        row[tclost] = AddInt(row[tclost], 1);
    }
}

void Tleague::rankcalc() {
    // Grid columns: 0 name, 1..7 W D L GF GA GD Pts, 8 rank, 9 slot.
    TStringGrid grid(10, leagueslots + 1);
    rankgrid(grid, true);
    // The stable sorts run from the least significant key to the most: goals scored, then goal
    // difference, then points, each descending. rankgrid's previous-rank order underneath settles
    // any tie that remains.
    colsort(grid, 4, false);
    // Lift the goal differences above zero: the sort keeps ties in order only for keys
    // of 0 and above.
    for (int r = 1; r <= leagueslots; ++r) grid.Cells(6, r) = IntToStr(AddInt(StrToInt(grid.Cells(6, r)), 400));
    colsort(grid, 6, false);
    colsort(grid, 7, false);
    // Column 8 is overwritten with the new ranks 0..9 in sorted order (its header left empty).
    // Sorting by slot then brings slot s back to row s+1 so it can be read.
    grid.SetColCommaText(8, ",0,1,2,3,4,5,6,7,8,9");
    colsort(grid, 9, true);
    for (int s = 0; s < leagueslots; ++s) table[s][tcrank] = StrToInt(grid.Cells(8, s + 1));
}

void Tleague::rankgrid(TStringGrid& grid, bool padded) const {
    if (grid.ColCount() < 10) grid.SetColCount(10);
    grid.SetRowCount(leagueslots + 1);
    grid.SetRowCommaText(0, "Teamname,勝,分,負,得,失,得失,勝点");
    for (int s = 0; s < leagueslots; ++s) {
        std::vector<std::string> items{teamname[s]};
        for (int c = tcwon; c <= tcrank; ++c)
            items.push_back(padded ? Format("%.3d", table[s][c]) : IntToStr(table[s][c]));
        items.push_back(IntToStr(s));
        grid.SetRowCommaText(s + 1, JoinCommaText(items));
    }
    // Rows follow the stored rank ascending. With equal ranks, as when all are 0, they stay in
    // slot order.
    colsort(grid, 8, true);
}

void Tleague::schedulegrid(TStringGrid& grid) const {
    if (grid.ColCount() < 5) grid.SetColCount(5);
    grid.SetRowCount(dayfixtures + 1);
    grid.SetRowCommaText(0, ",Teamname,,Teamname,");
    grid.SetHeight(130);
    grid.SetDefaultColWidth(20);
    grid.SetColWidths(1, 75);
    grid.SetColWidths(3, 75);
    const std::int32_t home = homesidetoday();
    for (int m = 0; m < dayfixtures; ++m) {
        const Tfixture& f = fixture(m);
        checkslot(f[0]);
        checkslot(f[1]);
        const int r = m + 1;
        // Both ends start as A, and the home side's end becomes H. Both are cleared when
        // homesidetoday, taken from division 1's day, gives -1.
        grid.SetRowCommaText(r, "A," + teamname[f[0]] + ",対," + teamname[f[1]] + ",A");
        if (home < 0) {
            grid.Cells(0, r).clear();
            grid.Cells(4, r).clear();
        } else {
            grid.Cells(home == 0 ? 0 : 4, r) = "H";
        }
    }
}

void Tleague::goalload(std::int32_t m) {
    const Tfixture& f = fixture(m);
    std::array<std::int32_t, 2> clubno{};
    std::array<Tteam*, 2> club{};
    std::array<std::vector<Tgoalline>, 2> goals;
    // Read and check both sides before anything is booked.
    for (int s = 0; s < 2; ++s) {
        checkslot(f[s]);
        clubno[s] = table[f[s]][tcteam];
        club[s] = &clubof(clubno[s]);
        TStringList lines;
        // Side s reads data/tmp/goal0 or goal1 with one goal per line, so score is the line count.
        lines.LoadFromFile(goalpath(s));
        for (int i = 0; i < lines.Count(); ++i)
            goals[s].push_back(parsegoalline(lines[i], *club[s], goalpath(s), i + 1));
    }
    for (int s = 0; s < 2; ++s) {
        Tteam& t = *club[s];
        score[s] = static_cast<std::int32_t>(goals[s].size());
        TStringList scorer;
        for (const Tgoalline& g : goals[s]) {
            std::string text = "Own Goal";
            if (g.scorer != 99) {
                Tplayer* p = t.getmenber(g.scorer);
                // The label is the member index plus one in two digits, so member 4 becomes 05; an
                // assist puts the assister's label and an arrow in front.
                text = Format("%.2d", g.scorer + 1) + p->name;
                p->goals = AddInt(p->goals, 1);
                // For members 11 and 12 this makes resultset call formupdate; for starters
                // resultset replaces formchange.
                p->formchange = AddInt(p->formchange, 1);
                p->worthchange(5);
                rankupdate(clubno[s], p->goals, p->name, goalranklist);
            }
            if (g.assister >= 0) {
                Tplayer* p = t.getmenber(g.assister);
                text = Format("%.2d", g.assister + 1) + p->name + "→" + text;
                p->asists = AddInt(p->asists, 1);
                p->formchange = AddInt(p->formchange, 1);
                p->worthchange(5);
                rankupdate(clubno[s], p->asists, p->name, asistranklist);
            }
            scorer.Add(g.minute + "分　" + text);
        }
        // Example: division 2, fixture 3, side 1 saves to data/tmp/231.
        scorer.SaveToTempFile("data/tmp/" + IntToStr(division) + IntToStr(m) + IntToStr(s));
        // A goal file left behind would be booked again with the next match.
        if (!DeleteFile(goalpath(s))) {
            // errno is kept before FileExists can change it. A failed delete throws only when the
            // file is still there.
            const int e = errno;
            if (FileExists(goalpath(s))) throw EGameError(FileErrorText(goalpath(s), "を消せません", e));
        }
    }
}

void Tleague::rankupdate(std::int32_t club, std::int32_t count, const std::string& name, TStringList& list) const {
    // Entries hold the two-digit total, club name, player name and two-digit club number. The
    // previous total's entry is removed (a first goal finds none), and the list stays in text
    // order, which equals numeric order while totals have two digits.
    const std::string rest = "," + clubof(club).name + "," + name + "," + Format("%.2d", club);
    const int old = list.IndexOf(Format("%.2d", SubInt(count, 1)) + rest);
    if (old >= 0) list.Delete(old);
    list.Add(Format("%.2d", count) + rest);
    list.Sort();
}
// ---------------------------------------------------------------------------
