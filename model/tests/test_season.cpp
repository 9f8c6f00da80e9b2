// Season start and end: careers, the two divisions, final orders, rankfile, history line,
// prizes, motivation, promotion and relegation.
#include <algorithm>
#include <filesystem>
#include <set>

#include "testsupport/Fingerprint.h"
#include "testsupport/PlayerFixture.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

namespace {

const char* const kHistoryHeader = "年,部,順位,勝,分,負,得点,失点,差,勝点";

class Season : public Tgamefolder {
protected:
    void SetUp() override {
        Tgamefolder::SetUp();
        writelines(folder_ / "data/tmp/history.txt", {kHistoryHeader});
        for (int c = 0; c < teamcount; ++c) {
            teams[c] = std::make_unique<Tteam>(c);
            teams[c]->name = Format("Club%.2d", c);
            for (int i = 0; i < 13; ++i) {
                auto p = makeplain(i % 7, 30, c);
                p->name = Format("P%.2d-%.2d", c, i);
                p->age = 25;
                p->peakage = 25;
                p->games = 20;
                teams[c]->menber.push_back(std::move(p));
            }
            teams[c]->teachcalc();
        }
    }

    // Gives the division's slots the ranks of `ranks` (slot order).
    static void setranks(int k, const std::array<int, leagueslots>& ranks) {
        for (int s = 0; s < leagueslots; ++s) leagues[k - 1]->table[s][tcrank] = ranks[s];
    }
    static std::array<int, leagueslots> inorder() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }

    static std::vector<std::string> rankfiles() {
        std::vector<std::string> names;
        for (const TSearchRec& f : FindFiles("data/tmp/*.rank")) names.push_back(f.Name);
        return names;
    }
    static std::vector<std::string> history() {
        TStringList l;
        l.LoadFromFile("data/tmp/history.txt");
        return l.Lines();
    }
};

std::set<std::string> items(const std::string& list) {
    const auto v = SplitCommaText(list);
    return {v.begin(), v.end()};
}

}  // namespace

// A new game's first season: division 1 is clubs 10..19, division 2 clubs 0..9 in list
// order, both at day -1 with fixture lists; statistics reset, abilities snapped, careers
// opened unless an entry is open, youth entries added.
TEST_F(Season, StartOfANewGame) {
    Tplayer& fresh = *teams[3]->menber[0];
    Tplayer& moved = *teams[3]->menber[1];
    Tplayer& kept = *teams[3]->menber[2];
    moved.career = "/0*5*11*4*0*1/1*3*500*";  // bought in the window: already open
    kept.career = "/0*3**9*2*1";
    fresh.goals = 4;
    fresh.asists = 2;
    fresh.ability[3] = 44;
    auto y = makeplain(0, 10, 3);
    y->career = "/0*3*ﾕｰｽ";
    teams[3]->youth.push_back(std::move(y));

    leaguekanri->seasonstart();
    ASSERT_TRUE(leagues[0] && leagues[1]);
    for (int s = 0; s < leagueslots; ++s) {
        EXPECT_EQ(leagues[0]->table[s][tcteam], s + 10);
        EXPECT_EQ(leagues[1]->table[s][tcteam], s);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(leagues[k]->division, k + 1);
        EXPECT_EQ(leagues[k]->day, -1);
        for (int d = 0; d < leaguedays; ++d) {
            EXPECT_EQ(leagues[k]->schedule[d][0][0], 0);
            std::set<int> slots;
            for (const Tfixture& f : leagues[k]->schedule[d]) slots.insert({f[0], f[1]});
            EXPECT_EQ(slots.size(), 10u);
        }
    }
    EXPECT_EQ(fresh.career, "/1*3**");
    EXPECT_EQ(moved.career, "/0*5*11*4*0*1/1*3*500*");
    EXPECT_EQ(kept.career, "/0*3**9*2*1/1*3**");
    EXPECT_EQ(teams[3]->youth[0]->career, "/0*3*ﾕｰｽ/1*3*ﾕｰｽ");
    EXPECT_EQ(fresh.games + fresh.goals + fresh.asists, 0);
    EXPECT_EQ(fresh.oldability[3], 44);
    EXPECT_EQ(teams[17]->menber[12]->career, "/1*17**");
}

// Both forms of a division list give the same divisions; a list that names no club or
// holds fewer than ten fails before anything changes.
TEST_F(Season, StartReadsBothListFormsAndRefusesBadOnes) {
    leaguekanri->div1list = "00,02,03,04,05,06,07,08,10,11";
    leaguekanri->div2list = "01,09,12,13,14,15,16,17,18,19,";
    leaguekanri->seasonstart();
    const std::array<int, 10> d1{0, 2, 3, 4, 5, 6, 7, 8, 10, 11}, d2{1, 9, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int s = 0; s < leagueslots; ++s) {
        EXPECT_EQ(leagues[0]->table[s][tcteam], d1[s]);
        EXPECT_EQ(leagues[1]->table[s][tcteam], d2[s]);
    }

    for (const char* bad : {"00,01,02,03,04,05,06,07,08", "00,01,02,03,04,05,06,07,08,xx",
                            "00,01,02,03,04,05,06,07,08,20", ",00,01,02,03,04,05,06,07,08"}) {
        leagues[0].reset();
        leagues[1].reset();
        teams[0]->menber[0]->goals = 3;
        leaguekanri->div2list = bad;
        const fingerprint::Tprint before = fingerprint::take();
        EXPECT_THROW(leaguekanri->seasonstart(), EGameError) << bad;
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << bad;
    }
}

// The final order goes by rank, equal ranks by slot, so a corrupt rank column still
// names every club once; the rankfile is named after the last and replaces older ones.
TEST_F(Season, RanksaveOrderAndTheOneRankfile) {
    leaguekanri->seasonstart();
    writelines(folder_ / "data/tmp/07.rank", {"x"});
    setranks(2, {3, 0, 9, 1, 2, 4, 5, 6, 7, 8});
    EXPECT_EQ(leagues[1]->ranksave(), "01,03,04,00,05,06,07,08,09,02");
    EXPECT_EQ(rankfiles(), std::vector<std::string>{"02.rank"});
    TStringList content;
    content.LoadFromFile("data/tmp/02.rank");
    EXPECT_EQ(content.CommaText(), "01,03,04,00,05,06,07,08,09,02");

    setranks(1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(leagues[0]->ranksave(), "10,11,12,13,14,15,16,17,18,19");
    setranks(1, {5, 5, 12, -3, 5, 1, 1, 0, 5, 9});
    EXPECT_EQ(leagues[0]->ranksave(), "13,17,15,16,10,11,14,18,19,12");
    EXPECT_EQ(rankfiles(), std::vector<std::string>{"12.rank"});
}

// Promotion and relegation by final place, the player's division, the history line and
// the rankfile left behind.
TEST_F(Season, EndMovesClubsAndWritesTheFiles) {
    struct Case {
        const char* name;
        std::array<int, leagueslots> d1ranks, d2ranks;
        int mydiv;
        const char* div1;
        const char* div2;
        const char* rankfile;
        const char* line;
    } const cases[] = {
        {"player first in division 2",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         1,
         "00,01,10,11,12,13,14,15,16,17",
         "02,03,04,05,06,07,08,09,18,19",
         "09.rank",
         "1,2,1,4,5,6,7,8,-1,17"},
        {"player last in division 2",
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         2,
         "08,09,12,13,14,15,16,17,18,19",
         "00,01,02,03,04,05,06,07,10,11",
         "00.rank",
         "1,2,10,4,5,6,7,8,-1,17"},
        {"player third in division 2",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {2, 9, 0, 3, 4, 5, 6, 7, 8, 1},
         2,
         "02,09,10,11,12,13,14,15,16,17",
         "00,01,03,04,05,06,07,08,18,19",
         "01.rank",
         "1,2,3,4,5,6,7,8,-1,17"},
    };
    for (const Case& c : cases) {
        leaguekanri = std::make_unique<Tleaguekanri>();
        writelines(folder_ / "data/tmp/history.txt", {kHistoryHeader});
        leaguekanri->seasonstart();
        auto& row = leagues[1]->table[0];
        row = {0, 4, 5, 6, 7, 8, -1, 17, 0};
        setranks(1, c.d1ranks);
        setranks(2, c.d2ranks);
        leaguekanri->seasonend();
        EXPECT_FALSE(leagues[0] || leagues[1]) << c.name;
        EXPECT_EQ(leaguekanri->div1list, c.div1) << c.name;
        EXPECT_EQ(leaguekanri->div2list, c.div2) << c.name;
        EXPECT_EQ(leaguekanri->mydiv, c.mydiv) << c.name;
        EXPECT_EQ(leaguekanri->season, 2) << c.name;
        EXPECT_EQ(rankfiles(), std::vector<std::string>{c.rankfile}) << c.name;
        EXPECT_EQ(history(), (std::vector<std::string>{kHistoryHeader, c.line})) << c.name;
    }

    // The player in division 1, ninth: relegated; his line names division 1 and the place.
    leaguekanri->div1list = "00,11,12,13,14,15,16,17,18,19";
    leaguekanri->div2list = "01,02,03,04,05,06,07,08,09,10";
    leaguekanri->mydiv = 1;
    leaguekanri->seasonstart();
    leagues[0]->table[0] = {0, 1, 2, 24, 10, 50, -40, 5, 8};
    setranks(1, {8, 0, 1, 2, 3, 4, 5, 6, 7, 9});
    setranks(2, inorder());
    leaguekanri->seasonend();
    EXPECT_EQ(leaguekanri->mydiv, 2);
    EXPECT_EQ(history().back(), "2,1,9,1,2,24,10,50,-40,5");
    EXPECT_EQ(items(leaguekanri->div2list).count("00"), 1u);
    std::set<std::string> all = items(leaguekanri->div1list);
    const std::set<std::string> two = items(leaguekanri->div2list);
    EXPECT_EQ(all.size(), 10u);
    EXPECT_EQ(two.size(), 10u);
    all.insert(two.begin(), two.end());
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(*all.rbegin(), "19");
}

// What happens to every club and player at the season end: prize by place, healing,
// ageing, form halved, careers closed only when open; the manager's season goes up.
TEST_F(Season, EndPrizesAgeingFormAndCareers) {
    leaguekanri->seasonstart();
    setranks(1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});  // club 19 first, club 10 last
    setranks(2, inorder());
    std::array<int, teamcount> money{};
    for (int c = 0; c < teamcount; ++c) money[c] = teams[c]->money = 1000 + c;
    Tplayer& p = *teams[4]->menber[0];
    p.games = 7;
    p.goals = 3;
    p.asists = 1;
    p.form = -7;
    Tplayer& closed = *teams[4]->menber[1];
    closed.career = "/1*4*ﾕｰｽ";
    auto hurt = makeplain(2, 30, 4);
    hurt->injury = 5;
    hurt->age = 25;
    hurt->peakage = 25;
    hurt->name = "Hurt";
    Tplayer* injured = hurt.get();
    teams[4]->injured.push_back(std::move(hurt));
    teams[4]->youth.push_back(makeplain(0, 10, 4));
    teams[4]->youth[0]->age = 17;

    leaguekanri->seasonend();
    const int d1prize[] = {0, 1000, 900, 400, 400, 400, 400, 400, 400, 200};
    const int d2prize[] = {700, 600, 300, 200, 200, 200, 200, 200, 200, 100};
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(teams[19 - r]->money, money[19 - r] + d1prize[r]) << "division 1 place " << r + 1;
        EXPECT_EQ(teams[r]->money, money[r] + d2prize[r]) << "division 2 place " << r + 1;
        EXPECT_EQ(Tleaguekanri::prize(1, r), d1prize[r]);
        EXPECT_EQ(Tleaguekanri::prize(2, r), d2prize[r]);
    }
    EXPECT_EQ(p.age, 26);
    EXPECT_EQ(p.form, -3);
    EXPECT_EQ(p.career, "/1*4**7*3*1");
    EXPECT_EQ(closed.career, "/1*4*ﾕｰｽ");
    EXPECT_TRUE(teams[4]->injured.empty());
    EXPECT_EQ(teams[4]->menber.back().get(), injured);
    EXPECT_EQ(injured->age, 26);  // healed first, so aged with the others
    EXPECT_EQ(teams[4]->youth[0]->age, 18);
    EXPECT_EQ(leaguekanri->season, 2);
    EXPECT_EQ(leaguekanri->div1list, "00,01,12,13,14,15,16,17,18,19");
}

// Motivation bands by division and place, at both ends of each band; players with six
// games or more get no second change.
TEST_F(Season, MotivationBands) {
    struct Case {
        int division, rank, bound, low, high;  // Random(bound): change at 0 and at bound-1
    } const cases[] = {
        {1, 0, 11, -6, -36}, {1, 1, 11, -6, 24}, {1, 2, 11, -6, 24},  {1, 3, 5, -3, 9},    {1, 5, 5, -3, 9},
        {1, 6, 4, 0, 9},     {1, 7, 4, 0, 9},    {1, 8, 13, 0, -36},  {1, 9, 13, 0, -36},  {2, 0, 11, -6, 24},
        {2, 1, 11, -6, 24},  {2, 2, 5, -3, 9},   {2, 3, 5, -3, 9},    {2, 4, 3, -3, 3},    {2, 5, 3, -3, 3},
        {2, 6, 5, -3, -15},  {2, 7, 5, -3, -15}, {2, 8, 11, -6, -36}, {2, 9, 11, -6, -36},
    };
    for (const Case& c : cases) {
        for (auto [draw, change] : {std::pair{0, c.low}, std::pair{c.bound - 1, c.high}}) {
            auto p = makeplain(1);
            p->games = 6;
            SetRandomScript({draw});
            Tleaguekanri::seasonmotivation(*p, c.division, c.rank);
            EXPECT_EQ(p->motivation, 50 + change) << c.division << " " << c.rank << " draw " << draw;
        }
        auto p = makeplain(1);
        SetRandomScript({c.bound});
        EXPECT_THROW(Tleaguekanri::seasonmotivation(*p, c.division, c.rank), EGameError);
    }
    ClearRandomScript();
    auto p = makeplain(1);
    EXPECT_THROW(Tleaguekanri::seasonmotivation(*p, 3, 0), EGameError);
    EXPECT_THROW(Tleaguekanri::seasonmotivation(*p, 1, 10), EGameError);
    EXPECT_THROW(Tleaguekanri::prize(0, 0), EGameError);
}

// Five games or fewer: a second change of (4 - min(|peakage - age|, 3)) (games - 6) - 10,
// after the place's change (division 2, fifth: 3 (r(3) - 1) = 0 with r = 1).
TEST_F(Season, FewGamesLowerMotivation) {
    struct Case {
        int games, peakage, age, change;
    } const cases[] = {
        {6, 25, 25, 0},   {5, 25, 25, -14}, {0, 25, 25, -34}, {0, 22, 25, -16},
        {0, 30, 25, -16}, {3, 24, 25, -19}, {1, 27, 25, -20},
    };
    for (const Case& c : cases) {
        auto p = makeplain(4);
        p->games = c.games;
        p->peakage = c.peakage;
        p->age = c.age;
        SetRandomScript({1});
        Tleaguekanri::seasonmotivation(*p, 2, 4);
        EXPECT_EQ(p->motivation, 50 + c.change) << c.games << " " << c.peakage;
    }
}

// The season end does its file work first: without a history file, or when a rankfile
// cannot be written, it fails and the season, the clubs and the lists are as they were.
TEST_F(Season, EndFailsWholeWhenAFileFails) {
    leaguekanri->seasonstart();
    setranks(1, inorder());
    setranks(2, inorder());

    std::filesystem::remove(folder_ / "data/tmp/history.txt");
    const fingerprint::Tprint nohistory = fingerprint::take();
    EXPECT_THROW(leaguekanri->seasonend(), EGameError);
    EXPECT_EQ(fingerprint::difference(nohistory, fingerprint::take()), "") << "no history file";
    EXPECT_TRUE(rankfiles().empty());

    writelines(folder_ / "data/tmp/history.txt", {kHistoryHeader});
    std::filesystem::create_directories(folder_ / "data/tmp/19.rank");  // blocks division 1's rankfile
    const fingerprint::Tprint blocked = fingerprint::take();
    EXPECT_THROW(leaguekanri->seasonend(), EGameError);
    EXPECT_EQ(fingerprint::difference(blocked, fingerprint::take()), "") << "rankfile blocked";
    EXPECT_EQ(history(), std::vector<std::string>{kHistoryHeader});

    std::filesystem::remove(folder_ / "data/tmp/19.rank");
    leaguekanri->seasonend();
    EXPECT_EQ(leaguekanri->season, 2);
    EXPECT_EQ(history().size(), 2u);
    EXPECT_EQ(rankfiles(), std::vector<std::string>{"09.rank"});
    // Nothing is left of the temporary files.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder_ / "data/tmp")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);
    EXPECT_THROW(leaguekanri->seasonend(), EGameError);  // no season runs any more
}

// The history line on its own: slot 0's place and table after the prefix, appended to
// what the file holds; without the file it fails.
TEST_F(Season, HistoryaddAppendsSlotZero) {
    leaguekanri->seasonstart();
    leagues[1]->table[0] = {0, 10, 7, 10, 35, 30, 5, 37, 3};
    leagues[1]->table[1] = {1, 20, 7, 0, 60, 10, 50, 67, 0};
    leagues[1]->historyadd("4,2");
    leagues[1]->historyadd("5,2");
    EXPECT_EQ(history(),
              (std::vector<std::string>{kHistoryHeader, "4,2,4,10,7,10,35,30,5,37", "5,2,4,10,7,10,35,30,5,37"}));
    std::filesystem::remove(folder_ / "data/tmp/history.txt");
    EXPECT_THROW(leagues[1]->historyadd("6,2"), EGameError);
}
