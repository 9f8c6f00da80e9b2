#pragma once
#include <algorithm>
// Small, fully determined clubs, divisions and games for the record tests, the corpus
// generator and the fuzz target.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Numeric.h"

namespace recordfixture {

// A player whose every stored field differs from the placeholder's.
inline std::unique_ptr<Tplayer> player(int k, int teamno) {
    auto p = std::make_unique<Tplayer>(1, 6, teamno);
    p->name = "山田" + IntToStr(k);
    p->career = "/1*" + IntToStr(teamno) + "*ﾕｰｽ/2*" + IntToStr(teamno) + "**3*1*0";
    p->age = 18 + k % 15;
    p->atktype = k % 7;
    p->leg = k % 3 == 0 ? 1 : -1;
    p->worth = 300 + 7 * k;
    p->games = k % 27;
    p->goals = k % 5;
    p->asists = k % 4;
    p->form = k % 21 - 10;
    p->peakage = 20 + k % 10;
    p->motivation = (37 * k) % 101;
    p->injury = 0;
    for (int i = 0; i < abilitycount; ++i) {
        p->ability[i] = 10 + (k * 7 + i * 11) % 80;
        p->exp[i] = (k * 13 + i) % 900 - 100;
        p->growth[i] = 1 + (k + i) % 4;
        p->oldability[i] = 10 + (k * 5 + i * 3) % 80;
    }
    p->setmotivation(0);
    return p;
}

// A club with the given list sizes; its emblem, formation and coaches are patterned.
inline std::unique_ptr<Tteam> club(int teamno, int members = 11, int youth = 2, int injured = 1) {
    auto t = std::make_unique<Tteam>(teamno);
    t->name = "クラブ" + IntToStr(teamno);
    t->money = 1000 - 75 * teamno;
    t->doctor = teamno % 8;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) t->emblem.SetPixel(x, y, RGBColor(20 * x, 20 * y, 10 * teamno));
    for (int i = 0; i < 11; ++i) t->pos[i] = TPoint{30 + 50 * i, 40 + 35 * i};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < abilitycount; ++i) t->coach[c][i] = 10 + (teamno + 3 * c + i) % 70;
    t->teachcalc();
    int k = teamno * 100;
    for (int i = 0; i < youth; ++i) t->youth.push_back(player(k++, teamno));
    for (int i = 0; i < injured; ++i) {
        auto p = player(k++, teamno);
        p->injury = 2 + i;
        t->injured.push_back(std::move(p));
    }
    for (int i = 0; i < members; ++i) t->menber.push_back(player(k++, teamno));
    return t;
}

// A division over the given clubs with a played table, a schedule and both rankings;
// the names come from the clubs of `teams`.
inline std::unique_ptr<Tleague> division(const std::array<std::int32_t, leagueslots>& clubs, int k) {
    auto l = std::make_unique<Tleague>(clubs, k);
    l->day = 5 + k;
    for (int s = 0; s < leagueslots; ++s) {
        auto& row = l->table[s];
        row[tcwon] = s % 4;
        row[tcdrawn] = (s + k) % 3;
        row[tclost] = 6 - s % 4;
        row[tcfor] = 3 * s;
        row[tcagainst] = 12 - s;
        row[tcdiff] = row[tcfor] - row[tcagainst];
        row[tcpoints] = 3 * row[tcwon] + row[tcdrawn];
        row[tcrank] = 9 - s;
    }
    // A fixture list as the game makes one (circle method, rounds in order).
    std::array<std::int32_t, leagueslots> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int n = 0; n < 9; ++n) {
        for (int m = 0; m < dayfixtures; ++m)
            l->schedule[n][m] = l->schedule[n + 9][m] = l->schedule[n + 18][m] = {a[m], a[9 - m]};
        std::rotate(a.begin() + 1, a.begin() + 9, a.end());
    }
    const std::string c0 = Format("%.2d", clubs[1]);
    l->goalranklist.Add("01," + l->teamname[1] + ",山田1," + c0);
    l->goalranklist.Add("03," + l->teamname[1] + ",山田2," + c0);
    l->asistranklist.Add("02," + l->teamname[1] + ",山田3," + c0);
    return l;
}

// The game state of a running (or, without leagues, an off-season) game in season 4,
// the player's club in division 1.
inline void game(bool inseason, int members = 11) {
    freegamestate();
    for (int k = 0; k < teamcount; ++k) teams[k] = club(k, members);
    leaguekanri = std::make_unique<Tleaguekanri>();
    leaguekanri->season = 4;
    leaguekanri->mydiv = 1;
    leaguekanri->div1list = "00,02,03,04,05,06,07,08,10,11";
    leaguekanri->div2list = "01,09,12,13,14,15,16,17,18,19,";
    if (inseason) {
        leagues[0] = division({0, 2, 3, 4, 5, 6, 7, 8, 10, 11}, 1);
        leagues[1] = division({1, 9, 12, 13, 14, 15, 16, 17, 18, 19}, 2);
    }
}

inline std::vector<std::string> history() {
    return {"季,部,位,勝,分,負,得,失,差,点", "1,2,3,10,8,9,30,28,2,38", "2,2,1,15,6,6,40,20,20,51"};
}

inline std::string saveimage() { return savefileimage(teams, *leaguekanri, leagues, history()); }

}  // namespace recordfixture
